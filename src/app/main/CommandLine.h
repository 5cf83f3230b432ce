// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace Vantrel {

// What the command line asks for: "--port NAME" opens that port at start
// (a device, or "Simulator"); "--version" and "--help" print their text and
// end the program, and so does a wrong option (with an error status).
// "--help-all" adds Qt's own options to the help, which only the application
// object can list. Qt's options ("-style fusion", "-platform xcb", ...) are
// accepted and left for the application object to take.
struct TCommandLine {
    enum class TAction { Run, Print, Fail, PrintHelpAll };
    TAction Action = TAction::Run;
    QString Text; // what to print for Print and Fail
    QString Port; // empty: the port is opened by hand
};

// The exit status after a wrong command line.
constexpr int CommandLineFailStatus = 2;

// args as main gets them, the program first.
TCommandLine ParseCommandLine(const QStringList &args);

// Prints the help with Qt's options and ends the program; needs the
// application object.
[[noreturn]] void ShowHelpWithQtOptions();

} // namespace Vantrel
