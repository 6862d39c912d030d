/*
 * GUIBackground gives the manager a named interface whose hooks do nothing by default, except
 * SetPicture, which every subclass must supply. GUIBackgroundPicture holds a texture reference for
 * each name it keeps, the current one and the one being faded out. Update counts the fade down and
 * releases the old picture, and Render blends the two until then.
 */
#pragma once
// Page backgrounds: GUIBackground, the abstract base, and GUIBackgroundPicture,
// a full-screen picture that cross-fades from the previous picture in 0.5 s.

#include <cstdint>

#include "bkstring.h"

// Chooses the vertical extent GUIBackgroundPicture::Render draws at; SetFormat asserts that one of
// these two is given.
constexpr uint8_t FORMAT_NORMAL = 0;
constexpr uint8_t FORMAT_WIDE = 1;
constexpr float BACKGROUND_FADE_TIME = 0.5f;

class GUIBackground {
public:
    explicit GUIBackground(const String& name) : BackgroundName(name) {}
    virtual ~GUIBackground() = default;
    GUIBackground(const GUIBackground&) = delete;
    GUIBackground& operator=(const GUIBackground&) = delete;

    virtual void SetPicture(const String& name) = 0;
    virtual void Render(float) {}
    virtual void Update(float) {}
    virtual void Reset() {}
    virtual void UnloadAll() {}
    virtual void UnloadPicture() {}
    String GetBackgroundName() const { return BackgroundName; }

private:
    String BackgroundName;
};

class GUIBackgroundPicture : public GUIBackground {
public:
    explicit GUIBackgroundPicture(const String& picture);
    ~GUIBackgroundPicture() override;

    void SetPicture(const String& name) override;
    void Render(float alpha) override;
    void Update(float dt) override;
    void Reset() override;
    void UnloadAll() override;
    void UnloadPicture() override;
    void SetFormat(uint8_t format);
    String GetPicture() const { return Picture; }
    String GetOldPicture() const { return OldPicture; }

private:
    String Picture;
    String OldPicture;
    // Seconds left of the cross-fade; it is only read while OldPicture is not empty.
    float OldPictureTime = 0;
    uint8_t Format = FORMAT_NORMAL;
};
