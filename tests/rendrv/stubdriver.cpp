// Small driver libraries for the binding's failure tests: built three times,
// as a library without the entry, one whose entry answers null and one whose
// object answers a wrong interface version.

#include "nulldriver.h"

#if defined(STUB_WRONG_VERSION)
namespace {
class WrongVersionDriver final : public NullRenderDriver {
public:
    float GetInterfaceVersion() override { return 1.0f; }
};
WrongVersionDriver Driver;
}  // namespace

extern "C" RenderDriverInterface* rendrv_init(void*, WindowHandle*, const char*, WindowCallback) { return &Driver; }
#elif defined(STUB_NULL_DRIVER)
extern "C" RenderDriverInterface* rendrv_init(void*, WindowHandle*, const char*, WindowCallback) { return nullptr; }
#else
extern "C" int some_other_entry() { return 0; }
#endif
