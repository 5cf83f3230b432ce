// SPDX-License-Identifier: GPL-3.0-or-later
#include "Curves.h"

#include "GraphM.h"

#include <algorithm>
#include <stdexcept>

using Lock = std::lock_guard<std::recursive_mutex>;

TCurves::TCurves(TGraphM *graphic) : FGraphic(graphic) {}

TCurves::~TCurves() = default;

int TCurves::Count() const
{
    Lock lock(FMutex);
    return static_cast<int>(FItems.size());
}

// Callers take FMutex before calling this; valid indexes run from 0 to Count() - 1.
void TCurves::CheckIndex(int index) const
{
    if (index < 0 || index >= static_cast<int>(FItems.size()))
        throw std::runtime_error("Argument out of range");
}

TCurve *TCurves::Items(int index) const
{
    Lock lock(FMutex);
    CheckIndex(index);
    return FItems[static_cast<size_t>(index)].get();
}

void TCurves::SetItems(int index, const TCurve *source)
{
    Lock lock(FMutex);
    // Items throws for a bad index before anything is copied, and the recursive mutex lets Items
    // lock again under this lock.
    Items(index)->Assign(source);
}

int TCurves::IndexOf(const TCurve *curve) const
{
    Lock lock(FMutex);
    const auto it = std::find_if(FItems.begin(), FItems.end(),
                                 [curve](const auto &item) { return item.get() == curve; });
    return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

TCurve *TCurves::Add()
{
    Lock lock(FMutex);
    // With a graph, its CreateCurve builds the new curve; without one, a plain TCurve bound to
    // this collection is created.
    FItems.push_back(FGraphic ? FGraphic->CreateCurve(*this) : std::make_unique<TCurve>(*this));
    TCurve *curve = FItems.back().get();
    Update(nullptr);
    return curve;
}

void TCurves::Delete(int index)
{
    Lock lock(FMutex);
    CheckIndex(index);
    FItems.erase(FItems.begin() + index);
    Update(nullptr);
}

void TCurves::Clear()
{
    Lock lock(FMutex);
    FItems.clear();
    Update(nullptr);
}

void TCurves::Assign(const TCurves &source)
{
    if (&source == this)
        return;
    // The self check above is needed because clearing FItems would also empty the source being
    // copied. scoped_lock takes both mutexes together in a deadlock-free order.
    std::scoped_lock lock(FMutex, source.FMutex);
    // Each Add and Update still requests a repaint directly; EndUpdate adds one more request when
    // the count drops back to zero.
    BeginUpdate();
    FItems.clear();
    for (const auto &item : source.FItems)
        Add()->Assign(item.get());
    Update(nullptr);
    EndUpdate();
}

void TCurves::BeginUpdate()
{
    Lock lock(FMutex);
    ++UpdateCnt;
}

void TCurves::EndUpdate()
{
    Lock lock(FMutex);
    // An EndUpdate without a matching BeginUpdate is ignored, so UpdateCnt never goes below zero.
    if (UpdateCnt <= 0)
        return;
    if (--UpdateCnt == 0)
        RequestRepaint();
}

void TCurves::Update(TCurve *)
{
    RequestRepaint();
}

void TCurves::RequestRepaint()
{
    // A collection without a graph has nothing to notify.
    if (FGraphic)
        FGraphic->RequestRepaint();
}
