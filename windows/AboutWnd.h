// The About window: the splash screen at start-up and the About box later. It
// shows the logo, the two title pictures and the rights notice, and hands over
// to the main window 4 seconds after it is made, or at once on a key or mouse
// press, or when it is closed before then (its timer fires as it closes).
#pragma once

#include "common/ProgramWindow.h"
#include "framework/Controls.h"

#include <cstdint>
#include <memory>

class AboutWnd : public ProgramWindow {
public:
    // The hand-over timer's own class.
    class Timer1 : public Timer {
    public:
        static constexpr char kFullName[] = "AboutWnd.Timer1";

        using Timer::Timer;
        // Does nothing: the window gives the timer its period and mode.
        void Constructor() {}
    };

    static constexpr char kFullName[] = "AboutWnd.AboutWnd";

    AboutWnd() : ProgramWindow(kFullName) {}

    void Layout() override;
    void CreateControls() override;

    std::shared_ptr<Label> StaticText5();
    std::shared_ptr<Canvas> Canvas1();
    std::shared_ptr<Canvas> Canvas3();
    std::shared_ptr<Canvas> Canvas4();
    std::shared_ptr<Timer> Timer1();

    void Timer1_Action(Timer& timer);
    // Both hand over and report the key or press as not handled.
    bool Event_KeyDown(const String& key) override;
    bool Event_MouseDown(int64_t x, int64_t y) override;

private:
    void CreateControls0();
};

// The one About window. When none is live, a new one is made, which shows
// itself and starts its timer; a live one comes back as it is, hidden or not.
std::shared_ptr<AboutWnd> AboutWnd();
