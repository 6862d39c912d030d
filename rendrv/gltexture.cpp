// Textures and render targets of the OpenGL driver.

#include "gldriver.h"

namespace {

// Maps a block kind to its S3TC format for glCompressedTexImage2D. Every kind other than DXT1 and
// DXT3 gives DXT5, so callers must not pass TextureBlocks::None; Upload checks for it first.
GLenum CompressedFormat(TextureBlocks blocks)
{
    switch (blocks) {
    case TextureBlocks::DXT1: return GL_COMPRESSED_RGBA_S3TC_DXT1_EXT;
    case TextureBlocks::DXT3: return GL_COMPRESSED_RGBA_S3TC_DXT3_EXT;
    default: return GL_COMPRESSED_RGBA_S3TC_DXT5_EXT;
    }
}

// The extension is queried once, on the first call, so a GL context must be current then; the
// answer is reused by every later call.
bool HasS3TC()
{
    static const bool has = epoxy_has_gl_extension("GL_EXT_texture_compression_s3tc");
    return has;
}

}  // namespace

// Records the driver's generation so later GL calls can be skipped once the driver no longer owns
// it. width_ and height_ read image_ after it has been moved in, which holds only while image_ is
// declared before them.
GLTexture::GLTexture(GLRenderDriver& driver, TextureImage image, bool mipmaps)
    : driver_(driver), generation_(driver.Generation()), image_(std::move(image)), width_(image_.Width()),
      height_(image_.Height())
{
    // The picture reaches OpenGL when it is first drawn (Name): a start-up
    // uploads only the textures of its first frames.
    (void)mipmaps;
}

// File textures are created lazily. Render targets never reach Create because their constructor
// already made the texture. A texture that has not been created and whose generation the driver no
// longer owns returns 0.
GLuint GLTexture::Name()
{
    if (!texture_ && !IsTarget() && driver_.Owns(generation_))
        Create();
    return texture_;
}

// Creates the GL texture on first use and leaves it bound to GL_TEXTURE_2D, which Upload relies
// on. MAX_LEVEL is set to levels - 1 so a texture with one level is complete without mipmaps; for
// example, a 256 x 256 image with a built chain has 9 levels, so MAX_LEVEL is 8. The trilinear
// minifying filter is used only when more than one level exists.
void GLTexture::Create()
{
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    int levels = image_.LevelCount();
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, levels > 1 ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // Uploads every level in order, starting with level 0.
    for (int i = 0; i < levels; ++i)
        Upload(i);
}

// Unlike file textures, a render target creates its GL objects at once, so a context must be
// current. It builds an empty BGRA colour texture, a depth-stencil renderbuffer and a framebuffer
// holding both.
GLTexture::GLTexture(GLRenderDriver& driver, int width, int height)
    : driver_(driver), generation_(driver.Generation()), width_(width), height_(height)
{
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    // With a single level and no mipmap filter, level 0 alone makes the texture complete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glGenFramebuffers(1, &frameBuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    // When the framebuffer is incomplete, only the framebuffer is deleted and frameBuffer_ becomes
    // 0; the texture and depth buffer remain and the destructor frees them.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        glDeleteFramebuffers(1, &frameBuffer_);
        frameBuffer_ = 0;
    } else {
        glClearColor(0, 0, 0, 1);
        glClearDepth(1.0);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // Building the target left its own framebuffer bound, so the driver's current target is bound
    // again.
    driver_.RestoreTarget();
}

// GL names are deleted only while the driver still owns this generation; names from a context the
// driver no longer owns are left alone.
GLTexture::~GLTexture()
{
    if (driver_.Owns(generation_)) {
        if (frameBuffer_)
            glDeleteFramebuffers(1, &frameBuffer_);
        if (depth_)
            glDeleteRenderbuffers(1, &depth_);
        if (texture_)
            glDeleteTextures(1, &texture_);
    }
}

// There are three paths. S3TC blocks go up unchanged when the extension exists. Without the
// extension, the blocks are decompressed to BGRA through LevelPixels. Uncompressed levels are
// already BGRA. The texture must already be bound.
void GLTexture::Upload(int level)
{
    const TextureLevel& l = image_.Level(level);
    if (image_.Blocks() != TextureBlocks::None && HasS3TC()) {
        glCompressedTexImage2D(GL_TEXTURE_2D, level, CompressedFormat(image_.Blocks()), l.Width, l.Height, 0,
                               static_cast<GLsizei>(l.Data.size()), l.Data.data());
    } else if (image_.Blocks() != TextureBlocks::None) {
        const PixelBytes pixels = image_.LevelPixels(level);
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, l.Width, l.Height, 0, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
    } else {
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, l.Width, l.Height, 0, GL_BGRA, GL_UNSIGNED_BYTE, l.Data.data());
    }
}

// The driver forgets this texture before it is deleted; nothing may use the object after this
// call.
void GLTexture::Release()
{
    driver_.Forget(this);
    delete this;
}

void GLTexture::BindToStage(uint32_t stage)
{
    if (driver_.Owns(generation_))
        driver_.BindStage(stage, this);
}

// Pitch is always width * 4, the BGRA size of level 0, even for block-compressed images. Render
// targets always report alpha and a single level.
void GLTexture::GetDescription(SURFACEDESC* desc)
{
    if (!desc)
        return;
    *desc = SURFACEDESC{};
    desc->Width = width_;
    desc->Height = height_;
    desc->HasAlpha = IsTarget() ? 1 : (image_.HasAlpha() ? 1 : 0);
    desc->Levels = IsTarget() ? 1 : image_.LevelCount();
    desc->Pitch = width_ * 4;
}

// A render target is read back from its framebuffer, level 0 only, into targetPixels_. The
// returned pointer stays valid until the next lock of the target resizes that buffer. For file
// textures, TextureImage hands out the level.
void* GLTexture::LockLevel(uint32_t level, SURFACEDESC* desc)
{
    int w = 0, h = 0, pitch = 0;
    void* pixels = nullptr;
    if (IsTarget()) {
        if (level != 0 || !driver_.Owns(generation_))
            return nullptr;
        targetPixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, frameBuffer_);
        glReadPixels(0, 0, width_, height_, GL_BGRA, GL_UNSIGNED_BYTE, targetPixels_.data());
        // Binding the read framebuffer changed the driver's state, so its current target is
        // restored.
        driver_.RestoreTarget();
        w = width_;
        h = height_;
        pitch = width_ * 4;
        pixels = targetPixels_.data();
    } else {
        // Levels above 64 are refused before the value is cast to int.
        if (level > 64)
            return nullptr;
        pixels = image_.LockLevel(static_cast<int>(level), w, h, pitch);
    }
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

// Re-uploads only when TextureImage::UnlockLevel returns true, which means an uncompressed level
// that matches the lock, and only after the texture has been created. Edits to a decompressed copy
// of block data are dropped.
void GLTexture::UnlockLevel(uint32_t level)
{
    if (IsTarget())
        return;
    // Not yet uploaded: the first draw uploads the changed pixels.
    if (image_.UnlockLevel(static_cast<int>(level)) && texture_ && driver_.Owns(generation_)) {
        const TextureLevel& l = image_.Level(static_cast<int>(level));
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), 0, 0, l.Width, l.Height, GL_BGRA, GL_UNSIGNED_BYTE,
                        l.Data.data());
    }
}
