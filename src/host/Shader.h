#pragma once
// Shaders of the engine: compiled from source text in the engine's small fixed-function shader
// language, or found by name among the shaders the application carries.
//
// The language (one sub-shader with one pass; keywords as below, strings in double quotes,
// "//" comments):
//
//   Shader "Name" {
//     Properties { _MainTex ("Base", 2D) = "white" {}  _Tint ("Tint", Color) = (1,1,1,1)
//                  _K ("K", Range(0,1)) = 1 }
//     SubShader {
//       Tags { "Queue"="Geometry" "RenderType"="Opaque" }   // Geometry, AlphaTest, Transparent,
//       Pass {                                              // each optionally "+n" or "-n"
//         Lighting Off          Cull Off|Back|Front
//         ZWrite On|Off         ZTest Always|Never|Less|LEqual|Equal|GEqual|Greater|NotEqual
//         AlphaTest Off|<cmp> <value>
//         Blend Off|<src> <dst>[, <srcAlpha> <dstAlpha>]    BlendOp Add|Sub|RevSub|Min|Max[, <op>]
//         ColorMask 0|<letters of RGBA>
//         Stencil { Ref n  Comp <cmp>  Pass <op>  Fail <op>  ZFail <op>  ReadMask n  WriteMask n }
//         BindChannels { Bind "Vertex", vertex  Bind "TexCoord", texcoord  Bind "Color", color }
//         SetTexture [_MainTex] { constantColor [_Tint]  combine <colour>[, <alpha>] }
//       }
//     }
//   }
//
// Defaults: Cull Back, ZWrite On, ZTest LEqual, no alpha test, Blend Off, ColorMask RGBA, no
// stencil. The vertex colour is used only when BindChannels binds "Color". The texture stages
// must form one of the combiners of PipelineState.h: none (the vertex colour), "texture *
// primary" or "texture" (texel times vertex colour), "primary", or the three tint stages
//   constantColor [c] combine constant * texture alpha, texture
//   constantColor [k] combine previous lerp(constant) texture, texture
//   combine previous * primary
// (the blend colour c and its weight k, a Range property). Anything else fails to compile.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/Color.h"
#include "host/PipelineState.h"

namespace host {

/// A property a material of the shader starts with.
struct ShaderProperty {
    enum class Kind { Texture, Color, Float };
    std::string name;
    Kind kind = Kind::Float;
    ColorF color;     // Color
    float value = 0;  // Float and Range
};

class Shader {
public:
    /// Compiles source text. Throws HostError, naming the line, when the text is malformed or
    /// asks for something the engine cannot do.
    static std::shared_ptr<const Shader> Compile(std::string_view source);
    /// A shader the application carries, by name; null when it carries none of that name.
    static std::shared_ptr<const Shader> Find(std::string_view name);
    /// Adds a shader to what the application carries (replacing one of the same name).
    static void AddToLibrary(std::shared_ptr<const Shader> shader);
    static void ClearLibrary();

    const std::string& Name() const { return name_; }
    int32_t RenderQueue() const { return renderQueue_; }
    const std::string& RenderType() const { return renderType_; }
    int32_t PassCount() const { return 1; }
    const PipelineState& Pass() const { return pass_; }
    const std::vector<ShaderProperty>& Properties() const { return properties_; }
    /// The property of that name, or null.
    const ShaderProperty* FindProperty(std::string_view name) const;
    /// Names of the properties that the tint combiner reads (empty without one).
    const std::string& TintColorProperty() const { return tintColor_; }
    const std::string& TintWeightProperty() const { return tintWeight_; }

private:
    friend class ShaderParser;
    std::string name_;
    int32_t renderQueue_ = 2000;
    std::string renderType_;
    PipelineState pass_;
    std::vector<ShaderProperty> properties_;
    std::string tintColor_, tintWeight_;
};

}  // namespace host
