// SPDX-License-Identifier: GPL-3.0-or-later
#include "SimLoadForm.h"

#include "AnalyzerSim.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// One radio button of the window: the load it chooses and its caption.
struct TLoadEntry
{
    TSimLoadKind Kind;
    const char *Caption;
};

// The order here is the buttons' order from top to bottom.
constexpr TLoadEntry kLoads[] = {
    {TSimLoadKind::Open, "Open (nothing connected)"},
    {TSimLoadKind::Short, "Short"},
    {TSimLoadKind::Ohm50, "50 \u03a9"},
    {TSimLoadKind::Ohm100, "100 \u03a9"},
    {TSimLoadKind::Dipole, "Dipole antenna"},
};

} // namespace

// Qt::Tool with no parent makes this a window of its own.
TfrmSimLoad::TfrmSimLoad() : QWidget(nullptr, Qt::Tool), FGroup(new QButtonGroup(this))
{
    setWindowTitle(QStringLiteral("Simulated load"));
    auto *layout = new QVBoxLayout(this);
    for (const TLoadEntry &e : kLoads) {
        auto *b = new QRadioButton(QString::fromUtf8(e.Caption), this);
        layout->addWidget(b);
        // Each button's id is its kind's enum value, so idClicked and button() turn ids into kinds
        // and back.
        FGroup->addButton(b, int(e.Kind));
    }
    adjustSize();
    connect(FGroup, &QButtonGroup::idClicked, this, [this](int id) { Choose(TSimLoadKind(id)); });
}

void TfrmSimLoad::SetSimulator(TAnalyzerSim *sim)
{
    FSim = sim;
    // The button of the simulator's current load is checked. A kind with no button leaves the
    // check as it was.
    if (FSim)
        if (QAbstractButton *b = FGroup->button(int(FSim->Load().Kind)))
            b->setChecked(true);
}

void TfrmSimLoad::Choose(TSimLoadKind kind)
{
    // setChecked does not emit idClicked, so this call does not lead back into Choose.
    if (QAbstractButton *b = FGroup->button(int(kind)))
        b->setChecked(true);
    if (FSim)
        FSim->SetLoad(TSimLoad{kind, 0, 0});
}
