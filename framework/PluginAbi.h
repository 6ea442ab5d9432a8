/* The C interface between the program and a plug-in library.
 *
 * The host hands the library one table of services when it loads it; the
 * library keeps the table and reaches the host only through it. The library
 * answers the host's request for each operation's signature text with the
 * operation's entry point. Nothing but C types crosses this boundary. */
#ifndef QUILLET_PLUGIN_ABI_H
#define QUILLET_PLUGIN_ABI_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A reference to a host object (a Matrix, say) or to a host text. A handle
 * passed into an entry point is borrowed for the call; a handle that a
 * service or an entry point returns carries one reference for the receiver,
 * who gives it back with ReleaseObject or ReleaseText. */
typedef struct PluginObject PluginObject;
typedef struct PluginText PluginText;

#define PLUGIN_ABI_VERSION 1

typedef struct PluginHostServices {
    uint32_t abiVersion;

    /* Leaves a failure of the named class pending; the host raises it once
     * the entry point has returned. The entry point then returns at once,
     * with 0, 0.0 or a null handle as its result. */
    void (*RaiseException)(const char* className, const char* message);

    /* A new text holding a copy of the UTF-8 bytes. */
    PluginText* (*NewText)(const char* utf8, size_t length);
    /* The UTF-8 bytes of a text (not zero-terminated); valid while the text is. */
    const char* (*TextData)(const PluginText* text, size_t* length);
    void (*ReleaseText)(PluginText* text);

    /* A new object of the named class; its creation hook runs first. Null,
     * with a failure pending, when the object cannot be made. */
    PluginObject* (*NewObject)(const char* className);
    void (*ReleaseObject)(PluginObject* object);

    /* One pointer-sized slot per object that belongs to the library. */
    void* (*ObjectData)(const PluginObject* object);
    void (*SetObjectData)(PluginObject* object, void* data);
} PluginHostServices;

/* Given a signature text, the entry point of that operation, or null when
 * the library has none. */
typedef void* (*PluginLookupFunction)(const char* signature);

/* Every plug-in library exports one function of this name and type. The host
 * calls it once, right after loading the library. It returns the lookup
 * function, or null when the library cannot work with these services. */
#define PLUGIN_MAIN_SYMBOL "PluginMain"
typedef PluginLookupFunction (*PluginMainFunction)(const PluginHostServices* host);

#ifdef __cplusplus
}
#endif

#endif
