// SPDX-License-Identifier: GPL-3.0-or-later
#include "FreqRangeBox.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

namespace {

// A flat button that raises only under the mouse, with an icon from the application style, placed
// in the parent's pixels.
QToolButton *MakeBoxButton(QWidget *parent, QStyle::StandardPixmap icon, const QRect &geometry)
{
    auto *b = new QToolButton(parent);
    b->setIcon(QApplication::style()->standardIcon(icon));
    b->setAutoRaise(true);
    b->setGeometry(geometry);
    return b;
}

} // namespace

TFreqRangeBox::TFreqRangeBox(QWidget *parent) : QGroupBox(QStringLiteral(" Frequency range "), parent)
{
    // Taller than the 140 pixels of old by the band row.
    resize(145, 166);
    // Filled so that the dropped-down box hides what lies behind it.
    setAutoFillBackground(true);
    // The three arrays run in step: entry i is a row's label, the member that receives its edit,
    // and the edit's first text; rows are 26 pixels apart.
    const char *labels[] = {"Start freq", "Stop freq", "Points"};
    QLineEdit **edits[] = {&edStartFreq, &edStopFreq, &edPoints};
    const char *texts[] = {"1000000", "30000000", "100"};
    for (int i = 0; i < 3; ++i) {
        auto *l = new QLabel(QString::fromLatin1(labels[i]), this);
        l->move(8, 22 + i * 26);
        *edits[i] = new QLineEdit(QString::fromLatin1(texts[i]), this);
        (*edits[i])->setAlignment(Qt::AlignRight);
        (*edits[i])->setGeometry(62, 18 + i * 26, 75, 21);
        // Enter in any of the three edits counts as OK.
        connect(*edits[i], &QLineEdit::returnPressed, this, &TFreqRangeBox::Accepted);
    }
    auto *bandLabel = new QLabel(QStringLiteral("Band"), this);
    bandLabel->move(8, 100);
    // The band row sits below the third edit row, which begins at 18 + 2 * 26 = 70.
    bandComboBox = new QComboBox(this);
    bandComboBox->setGeometry(62, 96, 75, 21);
    // Qt emits activated only for a choice by the user, so the clear and addItem calls in SetBands
    // do not fill the edits.
    connect(bandComboBox, &QComboBox::activated, this, &TFreqRangeBox::BandPicked);
    btnFreqRangeOK = MakeBoxButton(this, QStyle::SP_DialogApplyButton, QRect(62, 130, 32, 28));
    cancelButton = MakeBoxButton(this, QStyle::SP_DialogCancelButton, QRect(104, 130, 32, 28));
    connect(btnFreqRangeOK, &QToolButton::clicked, this, &TFreqRangeBox::Accepted);
    connect(cancelButton, &QToolButton::clicked, this, &TFreqRangeBox::Cancelled);
    // The box stays hidden until ShowAt.
    hide();
}

void TFreqRangeBox::ShowAt(QPoint pos, qint32 start, qint32 stop, qint32 points)
{
    move(pos);
    // Each opening overwrites whatever was typed but not accepted last time.
    edStartFreq->setText(QString::number(start));
    edStopFreq->setText(QString::number(stop));
    edPoints->setText(QString::number(points));
    // Raised before it shows so that it appears over the widgets it drops onto.
    raise();
    show();
}

void TFreqRangeBox::HideTo(QWidget *focusTo)
{
    // Hiding the box with the focus in one of its edits would pass the focus
    // on to the port list, where the next keystroke replaces the port name.
    const bool hadFocus = isAncestorOf(QApplication::focusWidget());
    // Where the focus is must be read before hiding, because hiding moves it.
    hide();
    if (hadFocus && focusTo)
        focusTo->setFocus();
}

void TFreqRangeBox::SetBands(std::vector<Vantrel::TBand> bands)
{
    // The list holds an empty entry at index 0, so list index i stands for FBands[i - 1].
    FBands = std::move(bands);
    bandComboBox->clear();
    bandComboBox->addItem(QString());
    for (const Vantrel::TBand &b : FBands)
        bandComboBox->addItem(b.Name);
}

void TFreqRangeBox::BandPicked(int index)
{
    // Index 0, the empty entry, and an index of -1 both leave the edits as they are.
    if (index < 1 || index > int(FBands.size()))
        return;
    const Vantrel::TBand &b = FBands[size_t(index - 1)];
    // Only start and stop change; the number of points stays, and nothing is applied until
    // Accepted.
    edStartFreq->setText(QString::number(b.Start));
    edStopFreq->setText(QString::number(b.Stop));
}
