// A stand-in for Windows' "timeout /t N", which Wine lacks: the programs' delayed
// self-deletion runs "timeout /t 3 && del ..." and the tests need it to work the same way.
#include <windows.h>

#include <cwchar>
#include <cwctype>

int wmain(int argc, wchar_t** argv) {
    long seconds = 0;
    for (int i = 1; i + 1 < argc; ++i)
        if ((argv[i][0] == L'/' || argv[i][0] == L'-') && std::towlower(argv[i][1]) == L't') seconds = std::wcstol(argv[i + 1], nullptr, 10);
    if (seconds > 0) Sleep(static_cast<DWORD>(seconds) * 1000);
    return 0;
}
