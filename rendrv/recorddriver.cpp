// The recording driver: every call is logged; textures, buffers and the frame
// buffer live in memory; nothing is drawn and no window is opened.

#include "recordlog.h"
#include "rendrvinterface.h"
#include "textureimage.h"

#include "nativepath.h"

#include <cstring>
#include <deque>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// Keeps the extern "C" entries exported from the shared library even when symbols are hidden by
// default.
#define RECORD_EXPORT __attribute__((visibility("default")))

namespace {

// One logged call. Call is filled only when rendrv_record_call reads the entry; its pointers point
// into this entry's own strings and Data, so it stays valid while the entry is in the log.
struct Entry {
    std::string Object;
    int32_t Slot;
    std::string Text;
    std::vector<uint8_t> Data;
    RecordedCall Call{};
};

// A deque, so the oldest entries leave from the front cheaply, and pushing or popping at the ends
// leaves references to the other entries valid.
std::deque<Entry> Log;
// The bound of the log: past it the oldest calls go (a program running on the
// driver records every frame).
size_t LimitCalls = RECORD_DEFAULT_MAX_CALLS;
// Measured with EntryBytes, not with real heap usage.
size_t LimitBytes = RECORD_DEFAULT_MAX_BYTES;
// Sum of EntryBytes over Log: Record adds to it, and each pop from the front subtracts.
size_t LogBytes = 0;
// Counts only the calls removed at the bound; rendrv_record_clear_frames does not add to it.
size_t Dropped = 0;
// Index of the first call after the last Present.
size_t FrameStart = 0;

// An estimate: the struct plus the string and data lengths, ignoring capacity and allocator
// overhead. For example, Record("texture", 0, "Release 3") counts sizeof(Entry) + 7 + 9.
size_t EntryBytes(const Entry& e) { return sizeof(Entry) + e.Object.size() + e.Text.size() + e.Data.size(); }

// FrameStart is lowered with each pop so it still points at the same call after the front entry
// goes.
void DropOldest()
{
    LogBytes -= EntryBytes(Log.front());
    Log.pop_front();
    ++Dropped;
    if (FrameStart > 0)
        --FrameStart;
}

// Appends first, then trims. Data is copied only when both the pointer and the size are nonzero.
void Record(const char* object, int32_t slot, const std::string& text, const void* data = nullptr, size_t size = 0)
{
    Entry& e = Log.emplace_back();
    e.Object = object;
    e.Slot = slot;
    e.Text = text;
    if (data && size)
        e.Data.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
    LogBytes += EntryBytes(e);
    // Log.size() > 1 keeps the newest call, even when it alone passes LimitBytes.
    while (Log.size() > 1 && (Log.size() > LimitCalls || LogBytes > LimitBytes))
        DropOldest();
}

// Joins the name and the arguments with single spaces, using stream formatting; for example,
// Words("SetDrawRange", 3, 0, 6, 1) gives "SetDrawRange 3 0 6 1".
template <class... T>
std::string Words(const char* name, const T&... args)
{
    std::ostringstream s;
    s << name;
    ((s << ' ' << args), ...);
    return s.str();
}

// Full-screen modes the recording driver offers.
constexpr DRIVERMODE MODES[] = {{640, 480, {}, 60}, {800, 600, {}, 60}, {1024, 768, {}, 60}};
// Here 3, which is why GetDisplayMode returns 4.
constexpr int MODE_COUNT = sizeof(MODES) / sizeof(MODES[0]);
// The mode of the window the driver opens: 640 x 480, no refresh rate.
constexpr DRIVERMODE WINDOW_MODE{640, 480, {}, 0};

// The target flag changes only the alpha that GetDescription reports; nothing is drawn into a
// target's image.
class RecordTexture final : public DriverRenderTarget {
public:
    RecordTexture(TextureImage image, int id, bool target) : image_(std::move(image)), id_(id), target_(target) {}
    virtual ~RecordTexture() = default;

    // Each method logs under the "texture" object with a fixed slot number before doing its work.
    void Release() override
    {
        Record("texture", 0, Words("Release", id_));
        delete this;
    }
    void BindToStage(uint32_t stage) override { Record("texture", 2, Words("BindToStage", id_, stage)); }
    void GetDescription(SURFACEDESC* desc) override
    {
        Record("texture", 3, Words("GetDescription", id_));
        if (!desc)
            return;
        *desc = SURFACEDESC{};
        desc->Width = image_.Width();
        desc->Height = image_.Height();
        // Reads as (target_ || HasAlpha()) ? 1 : 0, so render targets always report alpha.
        desc->HasAlpha = target_ || image_.HasAlpha() ? 1 : 0;
        desc->Levels = image_.LevelCount();
        desc->Pitch = image_.Width() * 4;
    }
    void* LockLevel(uint32_t level, SURFACEDESC* desc) override
    {
        Record("texture", 4, Words("LockLevel", id_, level));
        int w = 0, h = 0, pitch = 0;
        // The call is logged even when the lock fails; locking a render target gives its in-memory
        // image, with no readback.
        void* pixels = level > 64 ? nullptr : image_.LockLevel(static_cast<int>(level), w, h, pitch);
        if (pixels && desc) {
            *desc = SURFACEDESC{};
            desc->Width = w;
            desc->Height = h;
            desc->HasAlpha = image_.HasAlpha() ? 1 : 0;
            desc->Levels = 1;
            desc->Pitch = pitch;
        }
        return pixels;
    }
    void UnlockLevel(uint32_t level) override
    {
        Record("texture", 5, Words("UnlockLevel", id_, level));
        // Its result is ignored because nothing has to be uploaded.
        image_.UnlockLevel(static_cast<int>(level));
    }

private:
    TextureImage image_;
    int id_;
    bool target_;
};

// Vertices and indices are both sized to count. ids come from the driver's shared objects_
// counter.
class RecordBuffer final : public DriverBuffer {
public:
    RecordBuffer(uint32_t count, int id)
        : vertices_(count, BATCHVERTEX{}), indices_(count, 0), id_(id), count_(static_cast<int32_t>(count))
    {}
    virtual ~RecordBuffer() = default;

    void Release() override
    {
        Record("buffer", 0, Words("Release", id_));
        delete this;
    }
    // Logs the range in effect at the time; before any SetDrawRange this is first 0, the buffer's
    // full count and flag 0.
    void DrawBuffer() override { Record("buffer", 1, Words("DrawBuffer", id_, first_, count_, flag_)); }
    BATCHVERTEX* LockVertices(uint32_t first, uint32_t count) override
    {
        Record("buffer", 2, Words("LockVertices", id_, first, count));
        // count is only logged; null is returned only when first is past the end.
        return first < vertices_.size() ? vertices_.data() + first : nullptr;
    }
    void UnlockVertices() override { Record("buffer", 3, Words("UnlockVertices", id_)); }
    uint16_t* LockIndices(uint32_t first, uint32_t count) override
    {
        Record("buffer", 4, Words("LockIndices", id_, first, count));
        // As with vertices, null is returned only when first is past the end.
        return first < indices_.size() ? indices_.data() + first : nullptr;
    }
    void UnlockIndices() override { Record("buffer", 5, Words("UnlockIndices", id_)); }
    // Stored without checks, so a range wider than the buffer is logged as given.
    void SetDrawRange(int32_t first, int32_t count, int32_t flag) override
    {
        Record("buffer", 6, Words("SetDrawRange", id_, first, count, flag));
        first_ = first;
        count_ = count;
        flag_ = flag;
    }

private:
    std::vector<BATCHVERTEX> vertices_;
    std::vector<uint16_t> indices_;
    int id_;
    // Until a range is set, the whole buffer draws.
    int32_t count_;
    int32_t first_ = 0, flag_ = 0;
};

class RecordEffect final : public DriverEffect {
public:
    RecordEffect(std::string name, int id) : name_(std::move(name)), id_(id) {}
    virtual ~RecordEffect() = default;

    void Release() override
    {
        Record("effect", 0, Words("Release", id_));
        delete this;
    }
    int32_t BeginEffect() override
    {
        Record("effect", 1, Words("BeginEffect", id_));
        // Always returns 1, whatever the effect file holds.
        return 1;
    }
    void ApplyPass(uint32_t pass) override { Record("effect", 2, Words("ApplyPass", id_, pass)); }
    void EndEffect() override { Record("effect", 3, Words("EndEffect", id_)); }
    // Logs only the parameter's name; the texture itself is not recorded.
    void SetTexture(EffectHandle handle, DriverTexture*) override
    {
        Record("effect", 4, Words("SetTexture", id_, NameOf(handle)));
    }
    // Handles are addresses of strings in params_. A deque keeps those addresses stable through
    // emplace_back, so earlier handles remain valid. Asking for the same name twice returns the
    // same handle. A null name is logged as an empty name and gives a null handle.
    EffectHandle GetParameterByName(const char* name) override
    {
        Record("effect", 5, Words("GetParameterByName", id_, name ? name : ""));
        if (!name)
            return nullptr;
        for (const std::string& p : params_)
            if (p == name)
                return &p;
        return &params_.emplace_back(name);
    }
    void SetFloat(const EffectHandle* handle, const float* value) override
    {
        // The data copies hold 4 bytes for SetFloat, 12 bytes for SetVector and 64 bytes for
        // SetMatrix: one, three and sixteen floats.
        Record("effect", 6, Words("SetFloat", id_, NameOf(handle ? *handle : nullptr)), value, value ? 4 : 0);
    }
    void SetVector(const EffectHandle* handle, const float* value) override
    {
        Record("effect", 7, Words("SetVector", id_, NameOf(handle ? *handle : nullptr)), value, value ? 12 : 0);
    }
    void SetMatrix(const EffectHandle* handle, const float* value) override
    {
        Record("effect", 8, Words("SetMatrix", id_, NameOf(handle ? *handle : nullptr)), value, value ? 64 : 0);
    }

private:
    // Finds a handle by scanning params_ for its address; a null handle or one from another effect
    // gives "(null)".
    std::string NameOf(EffectHandle handle) const
    {
        for (const std::string& p : params_)
            if (&p == handle)
                return p;
        return "(null)";
    }

    std::string name_;
    int id_;
    std::deque<std::string> params_;
};

// The one instance is shared by every rendrv_init call. Objects take ids from objects_, starting
// at 1.
class RecordDriver final : public RenderDriverInterface {
public:
    void Shutdown() override
    {
        Record("driver", 1, "Shutdown");
        current_ = WINDOW_MODE;  // the next start opens its window anew
    }
    void SetGammaRamp(const uint16_t* ramp) override
    {
        // A ramp is copied as 768 uint16_t values, which is 1536 bytes.
        Record("driver", 2, "SetGammaRamp", ramp, ramp ? 768 * sizeof(uint16_t) : 0);
    }
    // A null mode returns 0 before anything is logged. A size of 0 or beyond MAX_TEXTURE_SIZE is
    // refused. A nonzero refresh rate needs a listed width and height, but the rate itself is not
    // compared: 800 x 600 at 75 is accepted, 1280 x 720 at 60 is refused, and 1280 x 720 at 0 is
    // accepted.
    uint8_t SetDisplayMode(const DRIVERMODE* mode) override
    {
        if (!mode)
            return 0;
        Record("driver", 3, Words("SetDisplayMode", mode->Width, mode->Height, mode->RefreshRate));
        if (mode->Width == 0 || mode->Height == 0 || mode->Width > static_cast<uint32_t>(MAX_TEXTURE_SIZE) ||
            mode->Height > static_cast<uint32_t>(MAX_TEXTURE_SIZE))
            return 0;
        if (mode->RefreshRate != 0) {
            bool listed = false;
            for (const DRIVERMODE& m : MODES)
                listed |= m.Width == mode->Width && m.Height == mode->Height;
            if (!listed)
                return 0;
        }
        current_ = *mode;
        return 1;
    }
    // Index -1 gives the current mode, and 1 to MODE_COUNT give the listed modes. Every other
    // index, 0 included, leaves *mode untouched. The return value is always MODE_COUNT + 1.
    int32_t GetDisplayMode(DRIVERMODE* mode, int32_t index) override
    {
        Record("driver", 4, Words("GetDisplayMode", index));
        if (mode) {
            if (index == -1)
                *mode = current_;
            else if (index >= 1 && index <= MODE_COUNT)
                *mode = MODES[index - 1];
        }
        return MODE_COUNT + 1;
    }
    void PlayVideoFile(const char* name, uint32_t flags, float sx, float sy) override
    {
        Record("driver", 5, Words("PlayVideoFile", name ? name : "", flags, sx, sy));
    }
    float GetInterfaceVersion() override
    {
        Record("driver", 7, "GetInterfaceVersion");
        return RENDRV_INTERFACE_VERSION;
    }
    // A file that fails to load gives null and its error is discarded. objects_ grows only when an
    // object is made, so ids number the created objects.
    DriverTexture* CreateTextureFromFile(const char* path, uint8_t mipmaps) override
    {
        Record("driver", 11, Words("CreateTextureFromFile", path ? path : "", static_cast<int>(mipmaps)));
        if (!path)
            return nullptr;
        TextureImage image;
        std::string error;
        if (!image.LoadFile(path, mipmaps != 0, error))
            return nullptr;
        return new RecordTexture(std::move(image), ++objects_, false);
    }
    DriverEffect* CreateEffect(const char* path, const char* options) override
    {
        Record("driver", 12, Words("CreateEffect", path ? path : "", options ? options : ""));
        // The effect file is only checked to exist as a file; it is never read.
        if (!path || !PathExists(path) || IsDirectory(path))
            return nullptr;
        return new RecordEffect(path, ++objects_);
    }
    DriverTexture* CreateTexture(uint32_t width, uint32_t height, const SURFACEDESC* format) override
    {
        Record("driver", 14, Words("CreateTexture", width, height));
        if (width == 0 || height == 0 || width > static_cast<uint32_t>(MAX_TEXTURE_SIZE) ||
            height > static_cast<uint32_t>(MAX_TEXTURE_SIZE))
            return nullptr;
        TextureImage image;
        // The format is used only for its alpha flag; a null format means alpha.
        image.CreateEmpty(static_cast<int>(width), static_cast<int>(height), format ? format->HasAlpha != 0 : true);
        return new RecordTexture(std::move(image), ++objects_, false);
    }
    DriverBuffer* CreateBuffer(uint32_t count, uint32_t flags) override
    {
        Record("driver", 15, Words("CreateBuffer", count, flags));
        if (count == 0)
            return nullptr;
        return new RecordBuffer(count, ++objects_);
    }
    DriverRenderTarget* CreateRenderTarget(const DRIVERMODE* size) override
    {
        // A null size returns before anything is logged.
        if (!size)
            return nullptr;
        Record("driver", 16, Words("CreateRenderTarget", size->Width, size->Height));
        if (size->Width == 0 || size->Height == 0 || size->Width > static_cast<uint32_t>(MAX_TEXTURE_SIZE) ||
            size->Height > static_cast<uint32_t>(MAX_TEXTURE_SIZE))
            return nullptr;
        TextureImage image;
        image.CreateEmpty(static_cast<int>(size->Width), static_cast<int>(size->Height), true);
        return new RecordTexture(std::move(image), ++objects_, true);
    }
    void SetRenderTarget(DriverRenderTarget* target) override
    {
        Record("driver", 18, target ? "SetRenderTarget target" : "SetRenderTarget screen");
    }
    void ClearTarget(uint32_t rectCount, uint32_t depth, float r, float g, float b) override
    {
        Record("driver", 19, Words("ClearTarget", rectCount, depth, r, g, b));
        Frame();
        // Fills the whole frame, whatever rectCount and depth say. Each channel is clamped and
        // rounded, for example 0.5 * 255 + 0.5 gives 128. Alpha is always 255.
        auto channel = [](float v) { return static_cast<uint8_t>(v <= 0 ? 0 : v >= 1 ? 255 : v * 255.0f + 0.5f); };
        uint8_t bgra[4] = {channel(b), channel(g), channel(r), 255};
        for (size_t i = 0; i < frame_.size(); i += 4)
            std::memcpy(&frame_[i], bgra, 4);
    }
    void EndDeviceScene() override { Record("driver", 20, "EndDeviceScene"); }
    void Present() override
    {
        Record("driver", 21, "Present");
        // Set after Present is logged, so the Present entry belongs to the frame it ends.
        FrameStart = Log.size();
    }
    void* LockFrameBuffer(SURFACEDESC* desc) override
    {
        Record("driver", 22, "LockFrameBuffer");
        // Sizing the frame to the current mode zeroes it whenever the size changes; the returned
        // pointer is valid until such a change.
        Frame();
        if (desc) {
            *desc = SURFACEDESC{};
            desc->Width = static_cast<int32_t>(current_.Width);
            desc->Height = static_cast<int32_t>(current_.Height);
            desc->HasAlpha = 1;
            desc->Levels = 1;
            desc->Pitch = static_cast<int32_t>(current_.Width) * 4;
        }
        return frame_.data();
    }
    void UnlockFrameBuffer() override { Record("driver", 23, "UnlockFrameBuffer"); }
    void ApplyRenderStateBlock(const RASTERSTATE* block) override
    {
        Record("driver", 27, "ApplyRenderStateBlock", block, block ? sizeof(RASTERSTATE) : 0);
    }
    void DrawScreenVertices(const SCREENVERTEX* vertices, uint32_t count, uint32_t primitive) override
    {
        Record("driver", 29, Words("DrawScreenVertices", count, primitive), vertices,
               vertices ? count * sizeof(SCREENVERTEX) : 0);
    }
    void DrawVertices(const DUALTEXVERTEX* vertices, uint32_t count, uint32_t primitive) override
    {
        Record("driver", 30, Words("DrawVertices", count, primitive), vertices,
               vertices ? count * sizeof(DUALTEXVERTEX) : 0);
    }

private:
    // The frame buffer of the current mode's size.
    void Frame()
    {
        // For example, the 640 x 480 window mode gives 1,228,800 bytes.
        size_t size = static_cast<size_t>(current_.Width) * current_.Height * 4;
        if (frame_.size() != size)
            frame_.assign(size, 0);
    }

    DRIVERMODE current_ = WINDOW_MODE;
    std::vector<uint8_t> frame_;
    int objects_ = 0;
};

// Created on the first rendrv_init and never deleted; Shutdown only resets the mode.
RecordDriver* TheDriver = nullptr;

}  // namespace

extern "C" RECORD_EXPORT RenderDriverInterface* rendrv_init(void*, WindowHandle* window, const char* options,
                                                            WindowCallback)
{
    // Logged under slot -1, even when the driver already exists.
    Record("driver", -1, Words("rendrv_init", options ? options : ""));
    if (!TheDriver)
        TheDriver = new RecordDriver();
    // No window is opened, so the caller receives a null handle.
    if (window)
        *window = nullptr;
    return TheDriver;
}

extern "C" RECORD_EXPORT size_t rendrv_record_count() { return Log.size(); }

// The pointer stays valid until the entry is dropped or the log is cleared. Reading the same index
// again rewrites the same Call.
extern "C" RECORD_EXPORT const RecordedCall* rendrv_record_call(size_t index)
{
    if (index >= Log.size())
        return nullptr;
    Entry& e = Log[index];
    e.Call =
        RecordedCall{e.Object.c_str(), e.Slot, e.Text.c_str(), e.Data.empty() ? nullptr : e.Data.data(), e.Data.size()};
    return &e.Call;
}

extern "C" RECORD_EXPORT void rendrv_record_clear()
{
    // Limits are kept; everything else returns to its starting state.
    Log.clear();
    LogBytes = 0;
    Dropped = 0;
    FrameStart = 0;
}

extern "C" RECORD_EXPORT size_t rendrv_record_frame_start() { return FrameStart; }

extern "C" RECORD_EXPORT void rendrv_record_clear_frames()
{
    // Pops the entries before FrameStart without adding them to Dropped; afterwards the frame
    // start is 0.
    while (FrameStart > 0) {
        LogBytes -= EntryBytes(Log.front());
        Log.pop_front();
        --FrameStart;
    }
}

extern "C" RECORD_EXPORT void rendrv_record_limit(size_t calls, size_t bytes)
{
    // A zero for either limit restores that limit's default, and the log is trimmed to the new
    // bounds at once.
    LimitCalls = calls ? calls : RECORD_DEFAULT_MAX_CALLS;
    LimitBytes = bytes ? bytes : RECORD_DEFAULT_MAX_BYTES;
    while (Log.size() > 1 && (Log.size() > LimitCalls || LogBytes > LimitBytes))
        DropOldest();
}

extern "C" RECORD_EXPORT size_t rendrv_record_dropped() { return Dropped; }
