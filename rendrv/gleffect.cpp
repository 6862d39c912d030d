// Shader effects of the OpenGL driver: built-in programs whose constants are
// set by name.

#include "gldriver.h"

#include <cstring>

namespace {
// First texture unit of effect textures (units 0 and 1 are the stages).
constexpr GLint FIRST_EFFECT_UNIT = 2;
}  // namespace

// Each parameter of the definition gets one Value, in the same order, and a parameter's handle is
// the address of its Value. values_ is never resized after this, so handles stay valid for the
// effect's life. Writing Data[k * 5] for k = 0..3 sets indices 0, 5, 10 and 15, the diagonal of a
// 4x4 matrix.
GLEffect::GLEffect(GLRenderDriver& driver, const EffectProgramDef& def)
    : driver_(driver), def_(def), values_(def.Params.size())
{
    // Matrices start as the identity.
    for (size_t i = 0; i < def_.Params.size(); ++i)
        if (def_.Params[i].Kind == EffectParamKind::Matrix)
            for (int k = 0; k < 4; ++k)
                values_[i].Data[k * 5] = 1.0f;
}

GLEffect::~GLEffect() = default;

void GLEffect::Release()
{
    // The driver is told while the object still exists; nothing may touch the effect after this
    // call.
    driver_.Forget(this);
    delete this;
}

int32_t GLEffect::BeginEffect() { return def_.Passes; }

void GLEffect::ApplyPass(uint32_t pass)
{
    // A pass only records this effect as the driver's active one; its program and uniforms are
    // bound later by Use. A pass at or past the count changes nothing.
    if (static_cast<int>(pass) < def_.Passes)
        driver_.SetActiveEffect(this);
}

void GLEffect::EndEffect()
{
    // Cleared only when this effect is still the active one, so ending an effect that was already
    // replaced does not unset its successor.
    if (driver_.ActiveEffect() == this)
        driver_.SetActiveEffect(nullptr);
}

EffectHandle GLEffect::GetParameterByName(const char* name)
{
    if (!name)
        return nullptr;
    for (size_t i = 0; i < def_.Params.size(); ++i)
        if (std::strcmp(def_.Params[i].Name, name) == 0)
            return &values_[i];
    return nullptr;
}

GLEffect::Value* GLEffect::Find(EffectHandle handle)
{
    // Accepts only the address of one of this effect's own values, so a null handle or one from
    // another effect is ignored.
    for (Value& v : values_)
        if (&v == handle)
            return &v;
    return nullptr;
}

void GLEffect::SetTexture(EffectHandle handle, DriverTexture* texture)
{
    if (Value* v = Find(handle))
        v->Texture = static_cast<GLTexture*>(texture);
}

void GLEffect::SetFloat(const EffectHandle* handle, const float* value)
{
    if (!handle || !value)
        return;
    if (Value* v = Find(*handle))
        v->Data[0] = *value;
}

void GLEffect::SetVector(const EffectHandle* handle, const float* value)
{
    if (!handle || !value)
        return;
    // Three floats only, matching the vec3 uniform that Use uploads with glUniform3fv.
    if (Value* v = Find(*handle))
        std::memcpy(v->Data, value, 3 * sizeof(float));
}

void GLEffect::SetMatrix(const EffectHandle* handle, const float* value)
{
    if (!handle || !value)
        return;
    if (Value* v = Find(*handle))
        std::memcpy(v->Data, value, 16 * sizeof(float));
}

void GLEffect::Forget(const GLTexture* texture)
{
    for (Value& v : values_)
        if (v.Texture == texture)
            v.Texture = nullptr;
}

bool GLEffect::Use(bool world, GLTexture* stage0)
{
    const EffectPrograms* programs = driver_.Programs(def_);
    if (!programs)
        return false;
    GLuint program = world ? programs->World : programs->Screen;
    if (!program)
        return false;
    // Locations run parallel to def_.Params; -1 marks a uniform the program does not have, and
    // such a value is skipped below.
    const std::vector<GLint>& locations = world ? programs->WorldLocations : programs->ScreenLocations;
    glUseProgram(program);
    // Units are handed out in parameter order to every texture parameter, even one whose location
    // is -1, so the numbering never shifts; in the specular effect Diffuse gets unit 2 and Gloss
    // unit 3.
    GLint unit = FIRST_EFFECT_UNIT;
    for (size_t i = 0; i < def_.Params.size(); ++i) {
        GLint loc = locations[i];
        const Value& v = values_[i];
        switch (def_.Params[i].Kind) {
        case EffectParamKind::Float:
            if (loc >= 0)
                glUniform1f(loc, v.Data[0]);
            break;
        case EffectParamKind::Vector:
            if (loc >= 0)
                glUniform3fv(loc, 1, v.Data);
            break;
        case EffectParamKind::Matrix:
            if (loc >= 0)
                glUniformMatrix4fv(loc, 1, GL_FALSE, v.Data);
            break;
        case EffectParamKind::Texture: {
            // An unset "Diffuse" draws with the texture bound to stage 0.
            GLTexture* t = v.Texture;
            if (!t && std::strcmp(def_.Params[i].Name, "Diffuse") == 0)
                t = stage0;
            glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
            glBindTexture(GL_TEXTURE_2D, t ? t->Name() : 0);
            if (loc >= 0)
                glUniform1i(loc, unit);
            ++unit;
            break;
        }
        }
    }
    // Called after glUseProgram, since glUniform calls set the current program.
    driver_.SetFinishUniforms(program);
    return true;
}
