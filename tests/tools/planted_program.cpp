// Stands in for a program that someone put where a program of the system is looked for by name
// ("cmd.exe", "taskkill.exe" in a downloads folder): it only records that it ran.
#include "tests/tools/PlantedMarker.h"

int wmain() {
    planted::WriteMarker(nullptr);
    return 0;
}
