// SPDX-License-Identifier: GPL-3.0-or-later
#include "Application.h"
#include "CommandLine.h"
#include "MainForm.h"

#include <QTimer>

#include <cstdio>

int main(int argc, char *argv[])
{
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    // Before the application object, so that --version and --help need no
    // display.
    using TAction = Vantrel::TCommandLine::TAction;
    const Vantrel::TCommandLine cl = Vantrel::ParseCommandLine(args);
    if (cl.Action == TAction::PrintHelpAll) {
        // Only the application object lists Qt's options; it needs no display
        // for that, and it names the program as its first argument.
        int helpArgc = 3;
        char name[] = "vantrel", platform[] = "-platform", offscreen[] = "offscreen";
        char *helpArgv[] = {name, platform, offscreen, nullptr};
        TVantrelApp helpApp(helpArgc, helpArgv);
        Vantrel::ShowHelpWithQtOptions();
    }
    if (cl.Action != TAction::Run) {
        std::fputs(cl.Text.toLocal8Bit().constData(), cl.Action == TAction::Fail ? stderr : stdout);
        return cl.Action == TAction::Fail ? Vantrel::CommandLineFailStatus : 0;
    }

    TVantrelApp app(argc, argv);
    TMainForm form(Vantrel::TAppFiles::ForExecutable());
    form.show();
    if (!cl.Port.isEmpty())
        QTimer::singleShot(0, &form, [&form, port = cl.Port] { form.OpenPortNamed(port); });
    return app.exec();
}
