// SPDX-License-Identifier: GPL-3.0-or-later
#include "DisplayValue.h"

#include "Conversions.h"

namespace Vantrel {

double DisplayValue(TDispMode mode, double rl)
{
    // ReturnLoss, or any value outside the three enumerators, leaves the switch and returns rl
    // unchanged.
    switch (mode) {
    case TDispMode::SWR: return RLToSWR(rl);
    case TDispMode::Gamma: return RLToGamma(rl);
    case TDispMode::ReturnLoss: break;
    }
    return rl;
}

} // namespace Vantrel
