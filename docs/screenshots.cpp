// Takes the README's pictures of the three windows: starts the program as
// main does, lets the splash show, hands over, works the help text's example
// and opens the help window, grabbing each window to a PNG in the folder
// given as the argument.
#include "app/ControlWnd.h"
#include "app/Startup.h"
#include "common/VersionData.h"
#include "framework/Runtime.h"
#include "windows/AboutWnd.h"
#include "windows/DescriptionWnd.h"
#include "windows/HelpText.h"

#include <QDir>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <QWidget>

namespace {

QString folder;

void Save(const std::shared_ptr<Window>& window, const char* name) {
    window->Widget()->grab().save(QDir(folder).filePath(name));
}

// Lines first to last (counting from 1) of the help text, CR-ended.
String HelpLines(int first, int last) {
    const QStringList lines = QString::fromStdString(HelpText()).split('\r');
    return lines.mid(first - 1, last - first + 1).join('\r').toStdString();
}

} // namespace

int main(int argc, char** argv) {
    folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    RuntimeInit(argc, argv, kPackageInfo);
    RuntimePerformInitializers(ProgramClasses());
    QTimer::singleShot(1000, [] {
        Save(AboutWnd(), "about.png");
        AboutWnd()->Event_KeyDown(" ");
    });
    QTimer::singleShot(1500, [] {
        std::shared_ptr<class ControlWnd> main = ControlWnd();
        main->Nvariables()->SetText("15");
        main->Nfactors()->SetText("5");
        main->PmatrixFld()->SetText(HelpLines(35, 49));
        main->FmatrixFld()->SetText(HelpLines(52, 56));
        static_cast<QPushButton*>(main->CalculateBtn()->Widget())->click();
    });
    QTimer::singleShot(2000, [] { Save(ControlWnd(), "main.png"); });
    QTimer::singleShot(2200, [] { DescriptionWnd()->Show(); });
    QTimer::singleShot(2800, [] {
        Save(DescriptionWnd(), "help.png");
        Quit(0);
    });
    Main();
    RuntimePerformFinalizers();
    return RuntimeExit();
}
