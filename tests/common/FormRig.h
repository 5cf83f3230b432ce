// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A main window on files of its own in a temporary folder, with errors
// collected instead of shown in a box.

#include "MainForm.h"
#include "SimCalibration.h"

#include <QComboBox>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

struct TFormRig
{
    QTemporaryDir Dir;
    Vantrel::TAppFiles Files{Dir.filePath(QStringLiteral("vantrel.ini")), Dir.filePath(QStringLiteral("vantrel.cfg"))};
    QStringList Errors;
    std::unique_ptr<TMainForm> Form;

    void Write(const QString &path, const QByteArray &text)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

    QByteArray SettingsText() const
    {
        QFile f(Files.Settings);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    TMainForm &Create()
    {
        Form = std::make_unique<TMainForm>(Files);
        Form->OnError = [this](const QString &msg) { Errors << msg; };
        Form->Analyzer.SimOptions.Paced = false;
        return *Form;
    }

    // Opens the built-in simulated analyzer from the port list.
    void OpenSimulator()
    {
        Form->portComboBox->setCurrentIndex(Form->portComboBox->findText(TMainForm::kSimulatorEntry));
        Form->OpenClick();
    }

    // Opens it calibrated (see below) and sets a sweep of the given points
    // over 6 to 8 MHz, around the simulated dipole's dip, with R and X.
    TAnalyzerSim &OpenAroundTheDip(int points)
    {
        TAnalyzerSim &sim = OpenCalibrated();
        Vantrel::TAppSettings &s = Form->Settings;
        s.range_start = 6000000;
        s.range_stop = 8000000;
        s.range_points = points;
        s.R_vis = s.X_vis = true;
        return sim;
    }

    // Opens it and gives the window the simulator's own calibration; a
    // simulator that did not open ends the test program, naming why.
    TAnalyzerSim &OpenCalibrated()
    {
        OpenSimulator();
        TAnalyzerSim *sim = Form->Analyzer.Simulator();
        if (!sim)
            qFatal("simulator not opened: %s", qPrintable(Errors.join(u'|')));
        Form->CbData = CalibrationOf(*sim);
        return *sim;
    }
};

// Ends a test's window; errors it collected fail a test that had not failed
// already.
inline void EndFormRig(std::unique_ptr<TFormRig> &rig)
{
    const QStringList errors = rig->Errors;
    rig.reset();
    QVERIFY2(errors.isEmpty() || QTest::currentTestFailed(), qPrintable(errors.join(u'|')));
}
