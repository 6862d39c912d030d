/*
 * Splits a save error's text at its last ": " and matches the reason against the C library's error
 * texts to recover the system's error number.
 */
#include "saveerror.h"

#include <cstring>

namespace {

// Beyond the highest error number the system names.
constexpr int ERROR_NUMBERS = 256;

}  // namespace

std::string SaveErrorReason(const std::string& error)
{
    const size_t colon = error.rfind(": ");
    return colon == std::string::npos ? error : error.substr(colon + 2);
}

int SaveErrorNumber(const std::string& error)
{
    const std::string reason = SaveErrorReason(error);
    // Numbers are tried from 1, so 0 stays free to mean that no system text matched.
    for (int code = 1; code < ERROR_NUMBERS; ++code)
        if (reason == std::strerror(code))
            return code;
    return 0;
}
