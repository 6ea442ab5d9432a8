// Qt plumbing shared by the framework's windows and controls; the program's
// own code does not include this file.
#pragma once

#include "framework/Properties.h"
#include "framework/Runtime.h"
#include "framework/Text.h"

#include <QColor>
#include <QObject>
#include <QPalette>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>
#include <initializer_list>

class QKeyEvent;

// A widget for a new control, made only on the main thread.
template <typename W, typename... Args> W* NewWidget(Args... args) {
    CheckMainThread();
    return new W(args...);
}

inline QString ToQt(const String& text) {
    return QString::fromStdString(text);
}

inline String FromQt(const QString& text) {
    return text.toStdString();
}

// Shift, Ctrl and the like pressed on their own: not a key for KeyDown.
bool IsModifierKey(const QKeyEvent& event);

// The key as the program sees it: the text the key types, or for a key that
// types nothing (an arrow, Home) the control character it stands for; other
// keys without text (F1, say) give the empty text.
String KeyText(const QKeyEvent& event);

// The area of a window on which its controls stand.
class ContentWidget : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;

    // The size the window's properties give the area. Controls locked to the
    // right or bottom edge keep their distance to it as the area grows.
    void SetDesignSize(QSize size);
    // How far the area has grown beyond its design size.
    QSize Growth() const;

signals:
    void resized();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QSize designSize;
};

// A property's value as the type the property wants; another type raises a
// RuntimeException.
bool BoolValue(const PropertyValue& value);
int64_t IntValue(const PropertyValue& value);
double NumberValue(const PropertyValue& value);
String TextValue(const PropertyValue& value);
// A 0x00RRGGBB colour.
QColor ColorValue(const PropertyValue& value);

// Applies the properties in turn through apply, which answers false for a
// name it does not know. Either failure names the owner ("The window X") and
// the property.
void ApplyProperties(const String& owner, const PropertyTable& properties,
                     const std::function<bool(const String&, const PropertyValue&)>& apply);
// Whether the property's name is one of the names.
bool IsOneOf(const String& name, std::initializer_list<const char*> names);
// For a property value the controls accept only at its default.
[[noreturn]] void Unsupported();
// 0 the default (left), 1 left, 2 centred, 3 right.
Qt::Alignment HorizontalAlignment(const PropertyValue& value);
void SetColorRole(QWidget& widget, QPalette::ColorRole role, const QColor& color);

// The program's texts end lines with CR; Qt's with LF.
QString WithLineFeeds(const String& text);
String WithCarriageReturns(QString text);

// Hands the events of the object it watches to a function; true eats one.
class EventHook : public QObject {
public:
    EventHook(QObject* watched, std::function<bool(QEvent*)> handler);

protected:
    bool eventFilter(QObject*, QEvent* event) override;

private:
    std::function<bool(QEvent*)> handler;
};
