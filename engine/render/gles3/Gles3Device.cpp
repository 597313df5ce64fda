/*
 * Draws a whole frame through OpenGL ES 3.0 or desktop GL 3.3 core, on whichever context is
 * current on the calling thread. The factory hands out a device only after Init has linked the
 * mesh and sky programs and made the shared buffers and vertex arrays, so drawing can count on
 * them. Execute streams the frame's instances and vertices into GL, then draws opaque meshes, sky,
 * shadows, transparent meshes, effects and the 2D overlay in that order. Quad programs, font
 * textures and sprite cells are made when first needed. currentProgram_ is shared by the quad
 * passes to tell when a program needs its uniforms again.
 */
#include "engine/render/gles3/Gles3Device.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <initializer_list>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/FrameArena.h"
#include "engine/base/Log.h"
#include "engine/render/Font.h"
#include "engine/render/Mesh.h"
#include "engine/render/MipChain.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/gles3/Gles3Shaders.h"
#include "engine/render/gles3/detail/Gles3Passes.h"
#include "engine/render/gles3/detail/Gles3WarmUp.h"

// Contents: texture uploads, program building, the device class (set-up, the programs the warm-up draws
// with, meshes, sprite and font textures, per-pass drawing), readback, the factory.
namespace engine {
namespace {

using gles3::kFontMaxMipLevel;
using gles3::LayQuad2D;
using gles3::LayQuad3D;
using gles3::LayMeshVertices;
using gles3::Offset;
using gles3::Pass;
using gles3::PointMeshInstances;
using gles3::SetPassState;

// Uploads level 0 and the levels below it to `maxLevel` into the bound texture, halved on the CPU rather
// than by glGenerateMipmap (which software rasterisers do by drawing, with shader compiles of its own).
// Writes a width x height block at (x, y) of level 0, and its halvings into the levels below to `maxLevel`
// (x, y and the size divide by 2^maxLevel), into the bound texture.
void UploadRegionWithMips(int x, int y, int width, int height, GLenum format, int channels,
                          std::span<const uint8_t> pixels, int maxLevel) {
    // GL takes rows as padded to 4 bytes by default, while the halved levels are packed tightly: a
    // one-channel row 2 texels wide would be read as 4 bytes and the image would shear.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, format, GL_UNSIGNED_BYTE, pixels.data());
    // Two working lists, one level read while the next is written: cells are uploaded as first drawn.
    FrameList<uint8_t> first, second;
    // After each swap `level` is the image just written and `next` the one to overwrite. Both
    // start empty, which is why the first round halves `pixels` instead.
    FrameList<uint8_t>* level = &first;
    FrameList<uint8_t>* next = &second;
    for (int l = 1; l <= maxLevel; ++l) {
        // HalvedBytes and HalveImageInto both take the size of the source level, so width and
        // height may only be halved after them.
        next->resize(HalvedBytes(width, height, channels));
        HalveImageInto(l == 1 ? pixels : std::span<const uint8_t>(*level), width, height, channels, *next);
        std::swap(level, next);
        width /= 2;
        height /= 2;
        // The position is shifted from its level 0 value while the size has already been halved
        // step by step: a 64 x 64 block at x = 128 lands in level 2 at x = 32, 16 texels wide.
        // Sizes are not held at 1 here, so the block must be at least 2^maxLevel on each side.
        glTexSubImage2D(GL_TEXTURE_2D, l, x >> l, y >> l, width, height, format, GL_UNSIGNED_BYTE, level->data());
    }
}

// Defines the bound texture's levels from scratch with glTexImage2D, where UploadRegionWithMips
// writes into levels that exist already. It can therefore be called on a new texture name, and
// again to replace the whole image.
void UploadWithMips(GLenum internalFormat, GLenum format, int width, int height, int channels,
                    std::span<const uint8_t> pixels, int maxLevel) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internalFormat), width, height, 0, format, GL_UNSIGNED_BYTE,
                 pixels.data());
    FrameList<uint8_t> first, second;
    FrameList<uint8_t>* level = &first;
    FrameList<uint8_t>* next = &second;
    // Stops early once the image is down to 1 x 1, since GL has no level below that, even if
    // maxLevel asks for more.
    for (int l = 1; l <= maxLevel && (width > 1 || height > 1); ++l) {
        next->resize(HalvedBytes(width, height, channels));
        HalveImageInto(l == 1 ? pixels : std::span<const uint8_t>(*level), width, height, channels, *next);
        std::swap(level, next);
        // The shorter side stays at 1 while the longer one goes on halving: 8 x 2 gives 4 x 1, 2 x
        // 1, then 1 x 1.
        width = std::max(1, width / 2);
        height = std::max(1, height / 2);
        glTexImage2D(GL_TEXTURE_2D, l, static_cast<GLint>(internalFormat), width, height, 0, format,
                     GL_UNSIGNED_BYTE, level->data());
    }
}

// Returns a shader the caller must delete, or 0 after logging the driver's message. `name` serves
// only the log.
GLuint Compile(GLenum type, const std::string& header, const char* body, const char* name) {
    const GLuint shader = glCreateShader(type);
    // The header goes in as a string of its own ahead of the body, because #version must come
    // before any other statement and the feature defines must be seen before the code that tests
    // them.
    const char* parts[2] = {header.c_str(), body};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
        Log::Error(std::string("Gles3Device: shader '") + name + "' does not compile: " + log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Builds a program from two bodies under one shared header; 0 means failure, already logged, with
// nothing left to free. Both stages are compiled before either result is looked at, so one run
// reports the errors of both.
GLuint Link(const std::string& header, const char* vs, const char* fs, const char* name) {
    const GLuint v = Compile(GL_VERTEX_SHADER, header, vs, name);
    const GLuint f = Compile(GL_FRAGMENT_SHADER, header, fs, name);
    if (!v || !f) {
        if (v) glDeleteShader(v);
        if (f) glDeleteShader(f);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, v);
    glAttachShader(program, f);
    glLinkProgram(program);
    // A shader that is still attached is only marked for deletion, and goes away with the program.
    // Marking both here leaves the program as the one object to keep track of, whether or not the
    // link worked.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof(log), nullptr, log);
        Log::Error(std::string("Gles3Device: program '") + name + "' does not link: " + log);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// A stream buffer that grows to the largest frame seen and is orphaned before each refill. WebGL orphans
// nothing: it zero-fills every new store, and its uploads are queued in order anyway, so in a browser the
// store is made only when it grows.
struct StreamBuffer {
    // Made by Init and deleted by the device's destructor; the struct itself frees nothing.
    GLuint id = 0;
    size_t capacity = 0;

    // Leaves the buffer bound to `target` with the data at offset 0. Growth at least doubles: with
    // a capacity of 1000 bytes, a request for 1200 makes 2000 and one for 5000 makes 5000. The
    // capacity never shrinks.
    void Upload(GLenum target, const void* data, size_t bytes) {
        glBindBuffer(target, id);
#ifdef __EMSCRIPTEN__
        constexpr bool kOrphan = false;
#else
        constexpr bool kOrphan = true;
#endif
        const bool grows = bytes > capacity;
        if (grows) capacity = std::max(bytes, capacity * 2);
        // A fresh store of the same size lets the driver keep the old one for draws still in
        // flight, so the write below need not wait for them.
        if (grows || kOrphan) glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
        if (bytes) glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
    }
};

// The warm-up's Programs interface is inherited privately: the device passes itself to
// Gles3WarmUp::Draw, which reaches its programs through UseProgramFor, and outside callers do not
// see that link.
class Gles3Device final : public RenderDevice, private gles3::Gles3WarmUp::Programs {
public:
    explicit Gles3Device(const DeviceBudget& budget) : RenderDevice(budget) {}
    ~Gles3Device() override;
    bool Init();

    std::string_view backendName() const override { return es_ ? "gles3" : "gl33"; }
    bool ReadPixels(std::span<uint8_t> rgba) override;
    void WaitIdle() override { glFinish(); }
    // The larger of the two counts, not their sum, because Execute advances both in the same
    // frame: 5 states and 8 cells left are ready after 8 more frames. The very first frame
    // advances neither.
    int statesToPrepare() const override {
        return std::max(warmUp_.statesLeft(), SpriteAtlas::Get().cellsToPaint());
    }

protected:
    bool UploadMesh(MeshId id, const MeshData& mesh) override;
    void ReleaseMesh(MeshId id) override;
    void Execute(const RenderFrame& frame) override;

private:
    // One slot of gpuMeshes_. All zeros means no mesh is loaded there, which the destructor and
    // ReleaseMesh rely on.
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
    };
    // Ties a GL texture to a font by id, with the atlas version it was last filled from; BindFont
    // uploads again when the two versions differ.
    struct FontTexture {
        uint32_t fontId = 0;
        uint32_t version = 0;
        GLuint texture = 0;
    };
    // Uniform locations, valid once LinkPrograms has run. GL gives -1 for a uniform the linked
    // program does not use and ignores writes to it, so both variants can be fed by the same code.
    struct MeshProgram {
        GLuint id = 0;
        GLint viewProj, color, lit, lightDir, lightColor, ambient, cameraPos, fog, fogColor;
    };
    struct SkyProgram {
        GLuint id = 0;
        GLint invViewProj, corners, cameraPos, top, horizon;
    };
    // Quad programs are built per QuadFeature set on first use, so a frame compiles only what it shows.
    struct Quad3DProgram {
        GLuint id = 0;
        // Remembers a build that did not work, so a broken feature set is not compiled and logged
        // again for each batch that asks for it.
        bool failed = false;
        GLint viewProj, cameraPos, fog, fogColor, additive;
    };
    struct Quad2DProgram {
        GLuint id = 0;
        bool failed = false;
        GLint canvas, pxScale;
    };
    void EnsureQuadIndices(size_t quads);
    void BindFont(const Font* font);
    void UploadNewSpriteCells();
    void DrawMeshBatches(std::span<const MeshBatch> batches, const FrameSettings& s);
    void DrawQuadBatches(std::span<const QuadBatch3D> batches, const FrameSettings& s);
    void DrawSky(const FrameSettings& s);
    void DrawOverlay(std::span<const QuadBatch2D> batches, const FrameSettings& s);
    // Init's parts: the mesh and sky programs with their uniforms (false when one does not build), and
    // the sprite atlas's texture with the blank stand-in for "no font".
    bool LinkPrograms();
    void MakeSpriteTextures();
    // Builds the program for a feature set on first use (locate finds its uniforms), and makes it current.
    template <class Program, class Locate>
    const Program* UseFeatureProgram(Program& p, uint8_t features, const char* vertex, const char* fragment,
                                     const char* name, Locate locate);
    const Quad3DProgram* UseQuad3D(uint8_t features);
    const Quad2DProgram* UseQuad2D(uint8_t features);
    bool UseProgramFor(Pass pass, uint8_t features, bool fog) override;

    bool es_ = true;
    // Kept after Init because the quad programs are linked later, while frames are being drawn.
    std::string header_;
    std::array<MeshProgram, 2> mesh_{};  // without fog, with it (MeshBatch::fog)
    SkyProgram sky_;
    // Indexed by the feature bits themselves, one slot for each combination.
    std::array<Quad3DProgram, kQuadFeatureSets> quad3D_{};
    std::array<Quad2DProgram, kQuadFeatureSets> quad2D_{};
    // The program the quad passes take to be in use. 0 means unknown, and forces the next quad
    // batch to bind its program and, in 3D, to set camera and fog.
    GLuint currentProgram_ = 0;

    // Indexed directly by MeshId.
    std::vector<GpuMesh> gpuMeshes_;
    StreamBuffer instances_, verts3D_, verts2D_;
    GLuint quadIndices_ = 0;
    // Counted in quads, not in indices or bytes.
    size_t quadIndexCapacity_ = 0;
    std::vector<uint32_t> indexScratch_;
    GLuint vao3D_ = 0, vao2D_ = 0, vaoSky_ = 0;
    GLuint spriteTexture_ = 0, blankTexture_ = 0;
    // Counts from the front of the list, so it holds only as long as newly painted cells are
    // appended at the end.
    size_t spriteCellsUploaded_ = 0;  // of SpriteAtlas::paintedCells()
    std::vector<uint8_t> cellScratch_;
    std::vector<FontTexture> fonts_;
    // Made by the first ReadPixels on a multisampled target and kept for later ones; the sizes
    // beside them tell when the storage must be redone.
    GLuint resolveFbo_ = 0, resolveColor_ = 0;
    int resolveW_ = 0, resolveH_ = 0;
    // Size of the last frame executed, 0 before the first; ReadPixels takes its rectangle from
    // here.
    int frameW_ = 0, frameH_ = 0;

    gles3::Gles3WarmUp warmUp_;
    bool drewFirstFrame_ = false;
};

// Needs the GL context to be current. GL ignores the name 0 when deleting buffers, vertex arrays
// and textures, so those lists can be passed whole even when Init gave up before making them.
Gles3Device::~Gles3Device() {
    for (GpuMesh& m : gpuMeshes_) {
        if (m.vao) glDeleteVertexArrays(1, &m.vao);
        if (m.vbo) glDeleteBuffers(1, &m.vbo);
        if (m.ibo) glDeleteBuffers(1, &m.ibo);
    }
    for (FontTexture& f : fonts_) glDeleteTextures(1, &f.texture);
    const GLuint buffers[] = {instances_.id, verts3D_.id, verts2D_.id, quadIndices_};
    glDeleteBuffers(4, buffers);
    const GLuint vaos[] = {vao3D_, vao2D_, vaoSky_};
    glDeleteVertexArrays(3, vaos);
    const GLuint textures[] = {spriteTexture_, blankTexture_};
    glDeleteTextures(2, textures);
    if (resolveFbo_) glDeleteFramebuffers(1, &resolveFbo_);
    if (resolveColor_) glDeleteRenderbuffers(1, &resolveColor_);
    for (GLuint p : {mesh_[0].id, mesh_[1].id, sky_.id})
        if (p) glDeleteProgram(p);
    for (const Quad3DProgram& p : quad3D_)
        if (p.id) glDeleteProgram(p.id);
    for (const Quad2DProgram& p : quad2D_)
        if (p.id) glDeleteProgram(p.id);
}

// The order matters: the version decides the shader header, the header is needed to link, the
// buffers must have names before the vertex arrays can refer to them, and vao2D_ must be laid out
// before EnsureQuadIndices fills the index buffer through it.
bool Gles3Device::Init() {
    // glGetString gives null when no context is current, which makes it a cheap first test before
    // any other GL call.
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!version) {
        Log::Error("Gles3Device: no GL context is current on this thread");
        return false;
    }
    // ES contexts start their version string with these 9 characters, while desktop GL starts with
    // the number itself.
    es_ = std::strncmp(version, "OpenGL ES", 9) == 0;
    GLint major = 0, minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    // The minor version counts only for desktop 3.x: 3.2 is refused, 3.3 and 4.0 pass, and so does
    // ES 3.0.
    const bool recentEnough = es_ ? major >= 3 : (major > 3 || (major == 3 && minor >= 3));
    if (!recentEnough) {
        Log::Error(std::string("Gles3Device: needs GL ES 3.0 or GL 3.3 core, the context is ") + version);
        return false;
    }
    // ES fragment shaders have no default precision for float, so without that line any plain
    // float in them fails to compile. Desktop GL needs no such statement.
    header_ = es_ ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
    if (!LinkPrograms()) return false;

    GLuint buffers[4];
    glGenBuffers(4, buffers);
    instances_.id = buffers[0];
    verts3D_.id = buffers[1];
    verts2D_.id = buffers[2];
    quadIndices_ = buffers[3];
    GLuint vaos[3];
    glGenVertexArrays(3, vaos);
    vao3D_ = vaos[0];
    vao2D_ = vaos[1];
    // Gets no attributes: the sky is drawn without vertex buffers, but a core profile still
    // refuses to draw with no vertex array bound.
    vaoSky_ = vaos[2];

    // Quad vertex layouts; the shared quad index buffer is part of both vertex arrays.
    glBindVertexArray(vao3D_);
    LayQuad3D(verts3D_.id, quadIndices_);
    glBindVertexArray(vao2D_);
    LayQuad2D(verts2D_.id, quadIndices_);
    glBindVertexArray(0);
    // Room for a busy frame from the start (shadows, effects and a full screen of sprites and text), so a
    // new high of quads in the middle of play does not rebuild the index list.
    EnsureQuadIndices(budget().quadIndices.count);

    MakeSpriteTextures();

    // GL holds an error until it is read, so one check here covers all the set-up above. An unread
    // error from before Init would show up here too.
    const GLenum err = glGetError();
    if (err != GL_NO_ERROR) {
        Log::Error("Gles3Device: GL error " + std::to_string(err) + " while setting up");
        return false;
    }
    return true;
}

// Unlike the quad programs these are built up front, so DrawMeshBatches and DrawSky can use them
// without a check. All three are linked before the test, so each failure gets logged.
bool Gles3Device::LinkPrograms() {
    const std::string& header = header_;
    mesh_[0].id = Link(header, gles3::kMeshVertex, gles3::kMeshFragment, "mesh");
    mesh_[1].id = Link(header + "#define WITH_FOG\n", gles3::kMeshVertex, gles3::kMeshFragment, "fogged mesh");
    sky_.id = Link(header, gles3::kSkyVertex, gles3::kSkyFragment, "sky");
    if (!mesh_[0].id || !mesh_[1].id || !sky_.id) return false;

    auto loc = [](GLuint p, const char* n) { return glGetUniformLocation(p, n); };
    for (MeshProgram& m : mesh_) {
        m.viewProj = loc(m.id, "u_viewProj");
        m.color = loc(m.id, "u_color");
        m.lit = loc(m.id, "u_lit");
        m.lightDir = loc(m.id, "u_lightDir");
        m.lightColor = loc(m.id, "u_lightColor");
        m.ambient = loc(m.id, "u_ambient");
        m.cameraPos = loc(m.id, "u_cameraPos");
        m.fog = loc(m.id, "u_fog");
        m.fogColor = loc(m.id, "u_fogColor");
    }
    sky_.invViewProj = loc(sky_.id, "u_invViewProj");
    sky_.corners = loc(sky_.id, "u_corners");
    sky_.cameraPos = loc(sky_.id, "u_cameraPos");
    sky_.top = loc(sky_.id, "u_top");
    sky_.horizon = loc(sky_.id, "u_horizon");
    return true;
}

void Gles3Device::MakeSpriteTextures() {
    // The sprite atlas (premultiplied, mipmapped) and a blank stand-in for "no font".
    const SpriteAtlas& atlas = SpriteAtlas::Get();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glGenTextures(1, &spriteTexture_);
    glBindTexture(GL_TEXTURE_2D, spriteTexture_);
    // Empty levels; cells arrive as they are painted (UploadNewSpriteCells).
    const std::vector<uint8_t> zeros(static_cast<size_t>(atlas.width()) * atlas.height() * 4, 0);
    // One zero-filled image the size of level 0 serves the smaller levels too, as each reads only
    // the part it needs.
    for (int l = 0; l <= SpriteAtlas::kMaxMipLevel; ++l)
        glTexImage2D(GL_TEXTURE_2D, l, GL_RGBA8, atlas.width() >> l, atlas.height() >> l, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     zeros.data());
    // Brings over whatever was painted before this device existed; it relies on every level having
    // storage by now.
    UploadNewSpriteCells();
    // The chain may end before 1 x 1. Without this limit GL would count the texture as incomplete
    // under a mipmapping filter and not sample it properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, SpriteAtlas::kMaxMipLevel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    const uint8_t blank = 0;
    glGenTextures(1, &blankTexture_);
    glBindTexture(GL_TEXTURE_2D, blankTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &blank);
    // The default minifying filter expects mip levels, and this texture has only level 0.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
}

namespace {

// Turns feature bits into preprocessor lines that go between the header and the shader body: atlas
// and text together give two #define lines, and 0 gives an empty string. Each line ends in a
// newline, so the body starts on a fresh one.
std::string FeatureDefines(uint8_t features) {
    std::string d;
    if (features & kQuadAtlas) d += "#define WITH_ATLAS\n";
    if (features & kQuadText) d += "#define WITH_TEXT\n";
    if (features & kQuadShapes) d += "#define WITH_SHAPES\n";
    if (features & kQuadRadialFill) d += "#define WITH_RADIAL\n";
    return d;
}

// glUniform writes to the program in use, so `program` must be current. The units match the rest
// of the device: sprites stay on unit 0 and BindFont puts the font on unit 1. The setting lasts as
// long as the program, so once is enough.
void BindSamplers(GLuint program) {
    glUniform1i(glGetUniformLocation(program, "u_sprites"), 0);
    glUniform1i(glGetUniformLocation(program, "u_font"), 1);
}

}  // namespace

// Null when the program does not build (logged once); the batch is then skipped.
template <class Program, class Locate>
const Program* Gles3Device::UseFeatureProgram(Program& p, uint8_t features, const char* vertex,
                                              const char* fragment, const char* name, Locate locate) {
    // Neither an id nor a failure means this set has not been tried yet.
    if (!p.id && !p.failed) {
        p.id = Link(header_ + FeatureDefines(features), vertex, fragment, name);
        p.failed = p.id == 0;
        if (p.failed) return nullptr;
        locate(p);
        // The program has to be in use before BindSamplers can write its uniforms.
        glUseProgram(p.id);
        BindSamplers(p.id);
        currentProgram_ = p.id;
    }
    if (p.failed) return nullptr;
    // Skips the GL call when the program is in use already. Whoever changes the program by other
    // means must reset currentProgram_ to 0 first, or a needed bind would be skipped here.
    if (currentProgram_ != p.id) glUseProgram(p.id);
    currentProgram_ = p.id;
    return &p;
}

// The modulo keeps the index inside the array. The lambda runs once for each program, right after
// it links.
const Gles3Device::Quad3DProgram* Gles3Device::UseQuad3D(uint8_t features) {
    return UseFeatureProgram(quad3D_[features % kQuadFeatureSets], features, gles3::kQuad3DVertex,
                             gles3::kQuad3DFragment, "quad3d", [](Quad3DProgram& p) {
                                 p.viewProj = glGetUniformLocation(p.id, "u_viewProj");
                                 p.cameraPos = glGetUniformLocation(p.id, "u_cameraPos");
                                 p.fog = glGetUniformLocation(p.id, "u_fog");
                                 p.fogColor = glGetUniformLocation(p.id, "u_fogColor");
                                 p.additive = glGetUniformLocation(p.id, "u_additive");
                             });
}

// Works like UseQuad3D with its own array and shaders; the overlay has no camera or fog to locate.
const Gles3Device::Quad2DProgram* Gles3Device::UseQuad2D(uint8_t features) {
    return UseFeatureProgram(quad2D_[features % kQuadFeatureSets], features, gles3::kQuad2DVertex,
                             gles3::kQuad2DFragment, "quad2d", [](Quad2DProgram& p) {
                                 p.canvas = glGetUniformLocation(p.id, "u_canvas");
                                 p.pxScale = glGetUniformLocation(p.id, "u_pxScale");
                             });
}

// Makes current the same program objects the frames draw with, building a quad program if it is
// still missing, so what the warm-up prepares is what play uses. It sets no camera, light or fog.
// `fog` matters only for meshes and `features` only for quads; false means the quad program did
// not build.
bool Gles3Device::UseProgramFor(Pass pass, uint8_t features, bool fog) {
    switch (pass) {
        case Pass::OpaqueMesh:
        case Pass::TransparentMesh:
            glUseProgram(mesh_[fog ? 1 : 0].id);
            currentProgram_ = mesh_[fog ? 1 : 0].id;
            return true;
        case Pass::Sky:
            glUseProgram(sky_.id);
            currentProgram_ = sky_.id;
            return true;
        case Pass::Shadow:
        case Pass::Effect:
            return UseQuad3D(features) != nullptr;
        case Pass::Overlay:
            return UseQuad2D(features) != nullptr;
    }
    return false;
}

// Makes the shared index buffer cover at least `quads` quads. With room for 1000, a request for
// 1001 builds 2000, while one for 1000 or fewer returns at once.
void Gles3Device::EnsureQuadIndices(size_t quads) {
    if (quads <= quadIndexCapacity_) return;
    // A GL buffer, not a growing vector: doubled here, so a rising quad count rebuilds it only a few times.
    const size_t capacity = std::max(quads, quadIndexCapacity_ * 2);
    // The first build, from Init, is the budget itself and is not reported; only later growth is.
    if (quadIndexCapacity_ > 0) ReportOverBudget(budget().quadIndices, capacity);
    indexScratch_.resize(capacity * 6);
    for (size_t q = 0; q < capacity; ++q) {
        // Four vertices and six indices a quad, as two triangles sharing the diagonal from corner
        // 0 to corner 2. Quad 2 starts at vertex 8 and writes 8, 9, 10, 8, 10, 11 from index 12
        // on.
        const auto v = static_cast<uint32_t>(q * 4);
        uint32_t* i = &indexScratch_[q * 6];
        i[0] = v;
        i[1] = v + 1;
        i[2] = v + 2;
        i[3] = v;
        i[4] = v + 2;
        i[5] = v + 3;
    }
    // The element binding belongs to the vertex array, so bind it through one that uses this buffer.
    glBindVertexArray(vao2D_);
    // The store is replaced but the buffer keeps its name, so vao3D_, which refers to the same
    // buffer, sees the new indices without being touched.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexScratch_.size() * sizeof(uint32_t)),
                 indexScratch_.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    quadIndexCapacity_ = capacity;
}

// Expects the slot for `id` to be empty, new or released, since the names in it are overwritten.
// The mesh needs a normal for each position, and either no uvs or one for each position; missing
// uvs become 0.
bool Gles3Device::UploadMesh(MeshId id, const MeshData& mesh) {
    if (gpuMeshes_.size() <= id) gpuMeshes_.resize(id + 1);
    GpuMesh& g = gpuMeshes_[id];
    // Interleaved position, normal, uv.
    std::vector<float> vertices;
    vertices.reserve(mesh.positions.size() * 8);
    for (size_t i = 0; i < mesh.positions.size(); ++i) {
        const glm::vec3& p = mesh.positions[i];
        const glm::vec3& n = mesh.normals[i];
        const glm::vec2 uv = mesh.uvs.empty() ? glm::vec2(0.0f) : mesh.uvs[i];
        // Eight floats, 32 bytes a vertex, in the order LayMeshVertices has to describe to GL.
        vertices.insert(vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
    }
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    // Bound before the buffers because the index buffer binding is stored in the current vertex
    // array; bound later, the mesh would be left without its indices.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    // 16-bit indices, matching GL_UNSIGNED_SHORT in DrawMeshBatches, so one mesh can address at
    // most 65536 vertices.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint16_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    LayMeshVertices();
    // Unbound so that a later index buffer binding cannot change this mesh's vertex array.
    glBindVertexArray(0);
    g.indexCount = static_cast<GLsizei>(mesh.indices.size());
    const GLenum err = glGetError();
    if (err != GL_NO_ERROR) {
        Log::Error("Gles3Device: GL error " + std::to_string(err) + " uploading mesh '" + mesh.name + "'");
        // Frees whatever was made before the error and empties the slot again.
        ReleaseMesh(id);
        return false;
    }
    return true;
}

// Does nothing for an id that was never given a slot. Clearing the slot afterwards keeps a second
// release, or the destructor, from deleting names GL may have handed out again.
void Gles3Device::ReleaseMesh(MeshId id) {
    if (id >= gpuMeshes_.size()) return;
    GpuMesh& g = gpuMeshes_[id];
    if (g.vao) glDeleteVertexArrays(1, &g.vao);
    if (g.vbo) glDeleteBuffers(1, &g.vbo);
    if (g.ibo) glDeleteBuffers(1, &g.ibo);
    g = GpuMesh{};
}

// Sends the cells painted since the last call, and returns before any GL call when there are none.
// Otherwise it leaves the atlas bound on the active unit, which is why Execute selects unit 0
// first and binds the atlas itself afterwards.
void Gles3Device::UploadNewSpriteCells() {
    const SpriteAtlas& atlas = SpriteAtlas::Get();
    const std::vector<SpriteShape>& cells = atlas.paintedCells();
    if (spriteCellsUploaded_ == cells.size()) return;
    constexpr int kCell = SpriteAtlas::kCellSize;
    constexpr size_t kRow = static_cast<size_t>(kCell) * 4;
    glBindTexture(GL_TEXTURE_2D, spriteTexture_);
    cellScratch_.resize(kRow * kCell);
    for (; spriteCellsUploaded_ < cells.size(); ++spriteCellsUploaded_) {
        const SpriteShape shape = cells[spriteCellsUploaded_];
        // Gathers the cell row by row into a block without gaps, the layout UploadRegionWithMips
        // expects.
        for (int y = 0; y < kCell; ++y) std::memcpy(&cellScratch_[y * kRow], atlas.CellPixel(shape, 0, y), kRow);
        UploadRegionWithMips(atlas.CellX(shape), atlas.CellY(shape), kCell, kCell, GL_RGBA, 4, cellScratch_,
                             SpriteAtlas::kMaxMipLevel);
    }
}

// Binds the font's texture, or the blank one for null, on unit 1. Each way out goes back to unit
// 0, so later texture calls do not land on the font's unit.
void Gles3Device::BindFont(const Font* font) {
    glActiveTexture(GL_TEXTURE1);
    if (!font) {
        glBindTexture(GL_TEXTURE_2D, blankTexture_);
        glActiveTexture(GL_TEXTURE0);
        return;
    }
    // A font seen for the first time gets a texture here, kept until the device is destroyed.
    auto it = std::find_if(fonts_.begin(), fonts_.end(), [&](const FontTexture& f) { return f.fontId == font->id(); });
    if (it == fonts_.end()) {
        FontTexture f;
        f.fontId = font->id();
        glGenTextures(1, &f.texture);
        glBindTexture(GL_TEXTURE_2D, f.texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, kFontMaxMipLevel);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        fonts_.push_back(f);
        it = fonts_.end() - 1;
    }
    glBindTexture(GL_TEXTURE_2D, it->texture);
    if (it->version != font->atlasVersion()) {
        // New glyphs were baked since the last upload.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // One byte a texel. A change of version sends the whole atlas again with its mips, not
        // just the new glyphs.
        const size_t bytes = static_cast<size_t>(Font::kAtlasSize) * Font::kAtlasSize;
        UploadWithMips(GL_R8, GL_RED, Font::kAtlasSize, Font::kAtlasSize, 1, {font->atlasPixels(), bytes}, kFontMaxMipLevel);
        it->version = font->atlasVersion();
    }
    glActiveTexture(GL_TEXTURE0);
}

// A batch's program gets the frame's camera, light and fog when it changes.
void Gles3Device::DrawMeshBatches(std::span<const MeshBatch> batches, const FrameSettings& s) {
    const float fogRange = s.fogEnd - s.fogStart;
    const MeshProgram* p = nullptr;
    for (const MeshBatch& b : batches) {
        // `p` starts null, so the first batch of each call sets the frame's uniforms whatever was
        // in use before. After that only a switch between fogged and unfogged batches costs a
        // program change.
        if (const MeshProgram& want = mesh_[b.fog ? 1 : 0]; p != &want) {
            p = &want;
            glUseProgram(p->id);
            currentProgram_ = p->id;
            glUniformMatrix4fv(p->viewProj, 1, GL_FALSE, &s.viewProj[0][0]);
            glUniform3fv(p->lightDir, 1, &s.lightDir[0]);
            glUniform3fv(p->lightColor, 1, &s.lightColor[0]);
            glUniform3fv(p->ambient, 1, &s.ambient[0]);
            glUniform3fv(p->cameraPos, 1, &s.cameraPos[0]);
            // Start, inverse range, and on or off. Fog from 20 to 100 gives 1/80 = 0.0125; an
            // empty or reversed range gives 0 instead of a division by zero.
            glUniform3f(p->fog, s.fogStart, fogRange > 0.0f ? 1.0f / fogRange : 0.0f, s.fog ? 1.0f : 0.0f);
            glUniform3fv(p->fogColor, 1, &s.fogColor[0]);
        }
        // The mesh must have been uploaded: the id is used as an index without a check.
        const GpuMesh& g = gpuMeshes_[b.mesh];
        glUniform4fv(p->color, 1, &b.color[0]);
        glUniform1f(p->lit, b.lit ? 1.0f : 0.0f);
        glBindVertexArray(g.vao);
        // The array buffer binding is not part of the vertex array, so the instance buffer must be
        // bound before the attributes are pointed into it.
        glBindBuffer(GL_ARRAY_BUFFER, instances_.id);
        // ES 3.0 has no draw call that takes a first instance. The attributes are moved instead: a
        // batch starting at instance 10 reads from byte 10 * sizeof(MeshInstance).
        PointMeshInstances(static_cast<size_t>(b.firstInstance) * sizeof(MeshInstance));
        glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_SHORT, nullptr,
                                static_cast<GLsizei>(b.instanceCount));
    }
}

// Camera and fog are set on a program when it is first used in the frame.
void Gles3Device::DrawQuadBatches(std::span<const QuadBatch3D> batches, const FrameSettings& s) {
    const float fogRange = s.fogEnd - s.fogStart;
    for (const QuadBatch3D& b : batches) {
        // Read before UseQuad3D, which changes it; the comparison below then tells whether this
        // batch switched programs. Batches going from A to B and back to A set A's uniforms twice.
        const GLuint before = currentProgram_;
        const Quad3DProgram* p = UseQuad3D(b.features);
        // A batch whose program does not build is left out and the rest still draw.
        if (!p) continue;
        if (p->id != before) {
            glUniformMatrix4fv(p->viewProj, 1, GL_FALSE, &s.viewProj[0][0]);
            glUniform3fv(p->cameraPos, 1, &s.cameraPos[0]);
            glUniform3f(p->fog, s.fogStart, fogRange > 0.0f ? 1.0f / fogRange : 0.0f, s.fog ? 1.0f : 0.0f);
            glUniform3fv(p->fogColor, 1, &s.fogColor[0]);
        }
        const bool additive = b.blend == BlendMode::Additive;
        // Colours come premultiplied, so the source factor is 1 either way. A source of 0.5 with
        // alpha 0.5 over 0.8 gives 0.5 + 0.8 * 0.5 = 0.9; additive gives 0.5 + 0.8 = 1.3, which an
        // ordinary 8-bit target clamps to 1.
        glBlendFunc(GL_ONE, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        glUniform1f(p->additive, additive ? 1.0f : 0.0f);
        BindFont(b.font);
        // Offsets into the index buffer are in bytes: a batch starting at quad 3 skips 18 indices,
        // 72 bytes.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.quadCount * 6), GL_UNSIGNED_INT,
                       Offset(static_cast<size_t>(b.firstQuad) * 6 * sizeof(uint32_t)));
    }
}

// Draws the sky polygon with no vertex data: the corners are uniforms, and a fan splits the convex
// polygon, so 5 corners make 3 triangles. The caller makes sure there are at least 3.
void Gles3Device::DrawSky(const FrameSettings& s) {
    SetPassState(Pass::Sky);
    // currentProgram_ is not updated here. Later 3D quad passes reset it to 0, mesh passes bind
    // their own program, and before the overlay it cannot hold a 2D program's id, so no later bind
    // gets skipped.
    glUseProgram(sky_.id);
    glUniformMatrix4fv(sky_.invViewProj, 1, GL_FALSE, &s.invViewProj[0][0]);
    glUniform2fv(sky_.corners, s.skyCornerCount, &s.skyCorners[0][0]);
    glUniform3fv(sky_.cameraPos, 1, &s.cameraPos[0]);
    glUniform3fv(sky_.top, 1, &s.skyTop[0]);
    glUniform3fv(sky_.horizon, 1, &s.skyHorizon[0]);
    glBindVertexArray(vaoSky_);
    glDrawArrays(GL_TRIANGLE_FAN, 0, s.skyCornerCount);
}

// Each batch with its clip rectangle, canvas scale and font.
void Gles3Device::DrawOverlay(std::span<const QuadBatch2D> batches, const FrameSettings& s) {
    SetPassState(Pass::Overlay);
    glBindVertexArray(vao2D_);
    // Order is kept as given, because later quads cover earlier ones.
    for (const QuadBatch2D& b : batches) {
        const Quad2DProgram* p = UseQuad2D(b.features);
        if (!p) continue;
        if (b.clip) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(b.scissor[0], b.scissor[1], b.scissor[2], b.scissor[3]);
        } else {
            // Lifts the clip that an earlier batch may have left on.
            glDisable(GL_SCISSOR_TEST);
        }
        // Set for each batch, even under the same program, because neighbouring batches may have
        // canvases of different sizes.
        glUniform2f(p->canvas, b.canvasSize.x, b.canvasSize.y);
        // Pixels for each canvas unit: a 1920 pixel frame on a canvas 960 wide gives 2. The canvas
        // width must not be 0.
        glUniform1f(p->pxScale, static_cast<float>(s.width) / b.canvasSize.x);
        BindFont(b.font);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.quadCount * 6), GL_UNSIGNED_INT,
                       Offset(static_cast<size_t>(b.firstQuad) * 6 * sizeof(uint32_t)));
    }
    // A scissor left on would also limit the next glClear.
    glDisable(GL_SCISSOR_TEST);
}

// Needs non-null settings and a current context, and draws into whatever framebuffer is bound. All
// buffer uploads come first, since the batches of every pass point into them by offset.
void Gles3Device::Execute(const RenderFrame& frame) {
    const FrameSettings& s = *frame.settings;
    frameW_ = s.width;
    frameH_ = s.height;
    // Both vertex lists hold 4 vertices a quad and share one index buffer, so the longer list
    // decides: 400 and 1200 vertices need 300 quads.
    EnsureQuadIndices(std::max(frame.vertices3D.size(), frame.vertices2D.size()) / 4);
    instances_.Upload(GL_ARRAY_BUFFER, frame.instances.data(), frame.instances.size_bytes());
    verts3D_.Upload(GL_ARRAY_BUFFER, frame.vertices3D.data(), frame.vertices3D.size_bytes());
    verts2D_.Upload(GL_ARRAY_BUFFER, frame.vertices2D.data(), frame.vertices2D.size_bytes());

    // The first picture compiles only what it shows and paints only the sprite shapes it shows; the rest
    // is drawn a state and painted a shape a frame from then on, before the clear, so it is ready before
    // play asks for it.
    if (drewFirstFrame_) {
        warmUp_.Draw(1, *this, spriteTexture_, blankTexture_, quadIndices_, vaoSky_);
        // The warm-up may leave GL in another state than the device last recorded; 0 stops the
        // quad passes from trusting the old value.
        currentProgram_ = 0;
        // Painted before UploadNewSpriteCells below, so the new cell reaches the texture in this
        // same frame.
        SpriteAtlas::Get().PaintNext();
    }
    drewFirstFrame_ = true;

    glViewport(0, 0, s.width, s.height);
    // glClear obeys the scissor, the colour mask and the depth mask, so all three are opened
    // before it; otherwise leftover state could keep parts of the last frame or its depth.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DITHER);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(s.clearColor.r, s.clearColor.g, s.clearColor.b, s.clearColor.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glActiveTexture(GL_TEXTURE0);
    UploadNewSpriteCells();  // the shapes this frame shows for the first time
    glBindTexture(GL_TEXTURE_2D, spriteTexture_);

    // Opaque meshes.
    SetPassState(Pass::OpaqueMesh);
    glCullFace(GL_BACK);
    glFrontFace(s.frontFaceClockwise ? GL_CW : GL_CCW);
    DrawMeshBatches(frame.opaqueBatches, s);
    // Hands the opaque part to the rasteriser threads now, so they work through it while this thread
    // records the rest of the frame instead of waiting for all of it.
    glFlush();

    // Sky where nothing was drawn: the far plane passes only against the cleared depth.
    if (s.sky && s.skyCornerCount >= 3) DrawSky(s);

    // Blended 3D: shadows on the ground, transparent meshes, then effects. Premultiplied alpha throughout.
    auto useQuadProgram = [&](Pass pass) {
        SetPassState(pass);
        currentProgram_ = 0;  // the next batch sets its program's camera and fog
        // Mesh batches leave their own vertex array bound, so each quad pass has to bind this one
        // again.
        glBindVertexArray(vao3D_);
    };
    if (!frame.shadowBatches.empty()) {
        useQuadProgram(Pass::Shadow);
        DrawQuadBatches(frame.shadowBatches, s);
    }
    if (!frame.transparentBatches.empty()) {
        SetPassState(Pass::TransparentMesh);
        DrawMeshBatches(frame.transparentBatches, s);
    }
    if (!frame.effectBatches.empty()) {
        useQuadProgram(Pass::Effect);
        DrawQuadBatches(frame.effectBatches, s);
    }

    // 2D layers over everything, in submission order.
    if (!frame.batches2D.empty()) DrawOverlay(frame.batches2D, s);

    // Leaves no program or vertex array bound, with blending and polygon offset off and depth
    // writes on, so GL calls made between frames do not inherit the last pass's state.
    glBindVertexArray(0);
    glUseProgram(0);
    currentProgram_ = 0;
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// Copies the last frame as RGBA, with the bottom row first as GL stores it. It reads the
// framebuffer bound for drawing, so the frame's target must still be bound when it is called.
bool Gles3Device::ReadPixels(std::span<uint8_t> rgba) {
    // Four bytes a pixel: 640 x 480 needs 1228800 bytes. A larger span is accepted and its tail
    // left alone.
    const size_t need = static_cast<size_t>(frameW_) * frameH_ * 4;
    if (frameW_ <= 0 || frameH_ <= 0) {
        Log::Error("Gles3Device: ReadPixels before any frame was drawn");
        return false;
    }
    if (rgba.size() < need) {
        Log::Error("Gles3Device: ReadPixels needs " + std::to_string(need) + " bytes, got " +
                   std::to_string(rgba.size()));
        return false;
    }
    // Both bindings are noted so they can be put back at the end; the sample count is that of the
    // draw framebuffer.
    GLint drawFbo = 0, readFbo = 0, samples = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFbo);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFbo);
    glGetIntegerv(GL_SAMPLES, &samples);
    if (samples > 0) {
        // A multisampled target is resolved into a plain one first.
        if (!resolveFbo_ || resolveW_ != frameW_ || resolveH_ != frameH_) {
            // The names are made once and reused, while a new frame size only replaces the
            // storage.
            if (!resolveFbo_) glGenFramebuffers(1, &resolveFbo_);
            if (!resolveColor_) glGenRenderbuffers(1, &resolveColor_);
            glBindRenderbuffer(GL_RENDERBUFFER, resolveColor_);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, frameW_, frameH_);
            // GL_FRAMEBUFFER binds for drawing and reading at once, so the blit's source and
            // target must both be set again after this.
            glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColor_);
            resolveW_ = frameW_;
            resolveH_ = frameH_;
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(drawFbo));
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
        // Blitting from a multisampled buffer into a plain one averages the samples. Such a blit
        // cannot scale, so both rectangles are the same.
        glBlitFramebuffer(0, 0, frameW_, frameH_, 0, 0, frameW_, frameH_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        // glReadPixels cannot read a multisampled framebuffer, so it reads the resolved copy.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
    } else {
        // The read binding may point elsewhere, so it is aimed at the frame's target.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(drawFbo));
    }
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, frameW_, frameH_, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // Restored before the error check, so a failed read leaves the caller's bindings as they were
    // too.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawFbo));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readFbo));
    const GLenum err = glGetError();
    if (err != GL_NO_ERROR) {
        Log::Error("Gles3Device: GL error " + std::to_string(err) + " reading pixels");
        return false;
    }
    return true;
}

}  // namespace

// Gives null when Init fails, which has logged the reason; the half-made device is then destroyed
// and frees what it had. The context must be current here and stay available until the device is
// gone.
std::unique_ptr<RenderDevice> CreateGles3Device(const DeviceBudget& budget) {
    auto device = std::make_unique<Gles3Device>(budget);
    if (!device->Init()) return nullptr;
    return device;
}

// Gives an empty string, not null, when no context is current.
std::string CurrentGlRenderer() {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name ? name : "";
}

}  // namespace engine
