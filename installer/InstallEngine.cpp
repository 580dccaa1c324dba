#include "installer/MainUnit.h"

namespace installer {

// The install steps arrive with the engine; until then every step reports failure rather
// than pretending to have installed anything.
void RunStep(int step) {
    StepCounter = step;
    Failed = true;
}

} // namespace installer
