// The host's materials and textures (the stand-in for the host's 3D engine library).
#include "zmodeler.h"

const char* tTextureSet::GetName(long index)
{
    // Negative or past-the-end indices give null instead of reading outside the list; -1, the
    // materials' mark for no texture, lands here.
    if (index < 0 || size_t(index) >= names_.size())
        return nullptr;
    return names_[size_t(index)].c_str();
}

long tTextureSet::Add(const char* path)
{
    // The set keeps the file name without its folders.
    std::string name = path;
    // Both '/' and '\\' count as separators, so "maps\\car.tga" and "maps/car.tga" both keep
    // "car.tga". The returned index is the new name's position, and adding the same path twice
    // stores two entries.
    size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos)
        name.erase(0, slash + 1);
    names_.push_back(name);
    return static_cast<long>(names_.size() - 1);
}

long tTextureSet::Count() const { return static_cast<long>(names_.size()); }

// The set is allocated here and freed in the destructor; copying is deleted, so each CDirect3D
// owns exactly one set.
CDirect3D::CDirect3D() : textures_(new tTextureSet) {}
CDirect3D::~CDirect3D() { delete textures_; }

int CDirect3D::CreateMaterial(float diffuse, float ambient, float specular, float emissive, float alpha, float power,
                              const char* texture, const char* texture2, const char* texture3, const char* texture4,
                              const char* name, unsigned stages, unsigned colourOp1, unsigned alphaOp1,
                              unsigned colourOp2, unsigned alphaOp2, unsigned sourceBlend, unsigned destBlend,
                              uint8_t flag1, uint8_t flag2, uint8_t flag3, unsigned reserved1, unsigned reserved2,
                              int lit)
{
    tMaterial m;
    m.Colour[0] = diffuse;
    m.Colour[1] = ambient;
    m.Colour[2] = specular;
    m.Colour[3] = emissive;
    m.Colour[4] = alpha;
    m.Power = power;
    // Only a non-empty first texture is registered; its full path stays in TexturePath while the
    // set keeps just the file name.
    if (texture && *texture) {
        m.TexturePath = texture;
        m.FirstTexture = static_cast<int32_t>(textures_->Add(texture));
    }
    if (texture2 && *texture2)
        m.SecondTexture = static_cast<int32_t>(textures_->Add(texture2));
    (void)texture3;
    (void)texture4;
    // A null name becomes empty so the std::string assignment never receives null.
    m.Name = name ? name : "";
    m.Stages = stages;
    m.ColourOp1 = colourOp1;
    m.AlphaOp1 = alphaOp1;
    m.ColourOp2 = colourOp2;
    m.AlphaOp2 = alphaOp2;
    m.SourceBlend = sourceBlend;
    m.DestBlend = destBlend;
    m.Flags[0] = flag1;
    m.Flags[1] = flag2;
    m.Flags[2] = flag3;
    m.Reserved[0] = reserved1;
    m.Reserved[1] = reserved2;
    m.Lit = lit;
    materials_.push_back(m);
    // The index equals the count before this call, so the first material made is 0.
    return static_cast<int>(materials_.size() - 1);
}

tMaterial* CDirect3D::Materials() { return materials_.data(); }
int32_t CDirect3D::MaterialCount() const { return static_cast<int32_t>(materials_.size()); }
tTextureSet* CDirect3D::TextureSet() { return textures_; }
