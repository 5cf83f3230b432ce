// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.h"

#include "Version.h"

#include <QCommandLineParser>

#include <stdexcept>

namespace Vantrel {

namespace {

// The options that QApplication, QGuiApplication and the X11 platform plugin
// take out of the command line. They are known here only so that they are
// not refused before the application object sees them; "--help-all" lists
// them as Qt describes them.
struct TQtOption {
    const char *Name;
    bool TakesValue;
};
constexpr TQtOption QtOptions[] = {
    {"platform", true},   {"platformpluginpath", true}, {"platformtheme", true}, {"plugin", true},
    {"qwindowgeometry", true}, {"qwindowicon", true},   {"qwindowtitle", true},  {"geometry", true},
    {"icon", true},       {"title", true},              {"session", true},       {"qmljsdebugger", true},
    {"style", true},      {"stylesheet", true},         {"display", true},       {"name", true},
    {"visual", true},     {"reverse", false},           {"widgetcount", false},  {"nograb", false},
    {"dograb", false},    {"sync", false},              {"cmap", false},         {"testability", false},
};

struct TParser {
    QCommandLineParser Parser;
    QCommandLineOption Help;
    QCommandLineOption HelpAll{QStringLiteral("help-all")};
    QCommandLineOption Version;
    QCommandLineOption Port{QStringLiteral("port"),
                            QStringLiteral("Opens the port <name> at start: a device such as /dev/ttyUSB0, "
                                           "or Simulator for the built-in simulated analyzer."),
                            QStringLiteral("name")};

    TParser() : Help(Parser.addHelpOption()), Version(Parser.addVersionOption())
    {
        Parser.setApplicationDescription(QStringLiteral("Vantrel drives an antenna analyzer on a serial port."));
        // Qt's options come with one dash ("-style"), which would otherwise
        // read as the short options -s -t -y -l -e.
        Parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        Parser.addOption(Port);
        for (const TQtOption &o : QtOptions) {
            QCommandLineOption qt(QString::fromLatin1(o.Name));
            if (o.TakesValue)
                qt.setValueName(QStringLiteral("value"));
            qt.setFlags(QCommandLineOption::HiddenFromHelp);
            Parser.addOption(qt);
        }
    }

    // Qt names the program by the path it was started with, or not at all
    // before the application object exists.
    QString HelpText() const
    {
        const QString text = Parser.helpText();
        return QStringLiteral("Usage: vantrel [options]") + text.mid(text.indexOf(u'\n'));
    }
};

} // namespace

TCommandLine ParseCommandLine(const QStringList &args)
{
    TParser p;
    TCommandLine r;
    if (!p.Parser.parse(args)) {
        r.Action = TCommandLine::TAction::Fail;
        r.Text = p.Parser.errorText() + QStringLiteral("\nTry --help.\n");
    } else if (p.Parser.isSet(p.HelpAll)) {
        r.Action = TCommandLine::TAction::PrintHelpAll;
    } else if (p.Parser.isSet(p.Help)) {
        r.Action = TCommandLine::TAction::Print;
        r.Text = p.HelpText();
    } else if (p.Parser.isSet(p.Version)) {
        r.Action = TCommandLine::TAction::Print;
        r.Text = QStringLiteral("vantrel " VANTREL_VERSION "\n");
    } else if (!p.Parser.positionalArguments().isEmpty()) {
        r.Action = TCommandLine::TAction::Fail;
        r.Text = QStringLiteral("Unexpected argument '%1'.\nTry --help.\n").arg(p.Parser.positionalArguments().first());
    } else {
        r.Port = p.Parser.value(p.Port).trimmed();
    }
    return r;
}

void ShowHelpWithQtOptions()
{
    TParser p;
    // Qt's --help-all handling prints the help with its own options and exits.
    p.Parser.process(QStringList{QStringLiteral("vantrel"), QStringLiteral("--help-all")});
    throw std::logic_error("--help-all did not end the program");
}

} // namespace Vantrel
