/* swell-example-host: the host side of swell.dll for a Direct3D 9 game, in C,
 * to copy into an engine of your own.
 *
 * It does what a game does with the plug-in and its material:
 *  - loads swell.dll and finds its entry points with GetProcAddress and the
 *    typedefs of swell.h;
 *  - hands the plug-in its device, either through an engine block whose
 *    resolver answers "draw_begin" (A6_DLLAPI, then NoiseDeviceinit) or, with
 *    --direct, through NoiseUseDevice;
 *  - reads the material's tuning file (water_tuning.fxh, in the form the
 *    viewer's c, swell-preview --setup and the tuning page print) as a game's
 *    loader would: the Noiseinit call of its first comment and every
 *    "float4 name : register(cN) = {x, y, z, w};" it declares;
 *  - assembles the mesh material's assembly twins (water_mesh_vs30.asm,
 *    water_mesh_ps30.asm) with D3DAssemble, sets the registers the file names,
 *    and draws a water mesh with the two textures its bitmap records hold;
 *  - resets the device halfway, around reset_noise and recreate_noise, and
 *    hands the new textures to its bitmaps again;
 *  - saves the last frame as a 24-bit BMP.
 *
 * The camera stands --eye-height world units above the water, faces --yaw
 * (radians about the up axis from +x towards +z; 1.38, the default sun's
 * azimuth) from --distance world units (40) away along the water from the
 * point it looks at, so it looks down at atan(eye height / distance), and
 * sees --fov radians high. That point is where the default camera, over the
 * origin, looks: the camera of swell-viewer, so that the two draw the same
 * water at the same pixels.
 *
 * usage: swell-example-host [--direct] [--examples DIR] [--out FILE.bmp]
 *        [--width W] [--height H] [--frames N] [--eye-height F] [--yaw F]
 *        [--distance F] [--fov F]
 * Exits 0 when every step worked, 1 with a line saying which did not, 2 on
 * bad arguments. */
#define COBJMACROS /* the C forms of the COM calls, IUnknown_Release(p) and the like */
#include <windows.h>
#include <d3d9.h>

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "../../include/swell.h"
#include "../d3d_assemble.h"

/* What the command line sets. */
typedef struct {
    int direct;
    const char* examples;
    const char* out;
    UINT width, height;
    int frames;
    float eyeHeight, yaw, distance, fieldOfView;
} Options;

/* The tuning file: the Noiseinit call and up to 32 registers. */
typedef struct {
    int size, octaves;
    float falloff, speed, multiplier;
    int count;
    UINT reg[32];
    float value[32][4];
} Tuning;

/* swell.dll's entry points, by the header's typedefs. */
typedef struct {
    HMODULE dll;
    SwellBindFn bind;
    SwellVoidFn deviceInit;
    SwellDeviceFn useDevice;
    SwellInitFn init;
    SwellVoidFn update;
    SwellBitmapFn toNoise, toNoiseUnder;
    SwellVoidFn reset, recreate;
} Plugin;

/* An engine's side of the binding: the block with its resolver at byte
 * SWELL_RESOLVER_OFFSET, and draw_begin handing out the device. */
static unsigned char g_engineBlock[4096];
static IDirect3DDevice9* g_device;

static void* SWELL_CALL drawBegin(void) { return g_device; }

static void* SWELL_CALL resolve(const char* name) {
    return strcmp(name, "draw_begin") == 0 ? (void*)(UINT_PTR)drawBegin : NULL;
}

/* Bitmap records: the engine draws from the texture word at byte 36. */
static unsigned char g_waterBitmap[64], g_detailBitmap[64];

static IDirect3DBaseTexture9* bitmapTexture(const unsigned char* bitmap) {
    IDirect3DBaseTexture9* texture;
    memcpy(&texture, bitmap + SWELL_BITMAP_TEXTURE_OFFSET, sizeof texture);
    return texture;
}

static int fail(const char* what) {
    fprintf(stderr, "swell-example-host: %s\n", what);
    return 1;
}

static FARPROC entry(HMODULE dll, const char* name, int* missing) {
    FARPROC found = GetProcAddress(dll, name);
    if (found == NULL) {
        fprintf(stderr, "swell-example-host: swell.dll does not export %s\n", name);
        *missing = 1;
    }
    return found;
}

static int loadPlugin(Plugin* p) {
    int missing = 0;
    p->dll = LoadLibraryA("swell.dll");
    if (p->dll == NULL) return fail("cannot load swell.dll");
    p->bind = (SwellBindFn)(void*)entry(p->dll, "A6_DLLAPI", &missing);
    p->deviceInit = (SwellVoidFn)(void*)entry(p->dll, "NoiseDeviceinit", &missing);
    p->useDevice = (SwellDeviceFn)(void*)entry(p->dll, "NoiseUseDevice", &missing);
    p->init = (SwellInitFn)(void*)entry(p->dll, "Noiseinit", &missing);
    p->update = (SwellVoidFn)(void*)entry(p->dll, "NoiseUpdate", &missing);
    p->toNoise = (SwellBitmapFn)(void*)entry(p->dll, "BmapToNoise", &missing);
    p->toNoiseUnder = (SwellBitmapFn)(void*)entry(p->dll, "BmapToNoiseUnder", &missing);
    p->reset = (SwellVoidFn)(void*)entry(p->dll, "reset_noise", &missing);
    p->recreate = (SwellVoidFn)(void*)entry(p->dll, "recreate_noise", &missing);
    return missing;
}

/* A whole file, with a terminating zero; NULL if it cannot be read. */
static char* readFile(const char* folder, const char* name, size_t* length) {
    char path[MAX_PATH];
    FILE* file;
    char* text = NULL;
    long size;
    snprintf(path, sizeof path, "%s/%s", folder, name);
    file = fopen(path, "rb");
    if (file == NULL) return NULL;
    if (fseek(file, 0, SEEK_END) == 0 && (size = ftell(file)) >= 0 && fseek(file, 0, SEEK_SET) == 0) {
        text = (char*)malloc((size_t)size + 1);
        if (text != NULL && fread(text, 1, (size_t)size, file) == (size_t)size) {
            text[size] = '\0';
            if (length != NULL) *length = (size_t)size;
        } else {
            free(text);
            text = NULL;
        }
    }
    fclose(file);
    return text;
}

/* Reads the tuning file's own form, line by line: the Noiseinit call of a
 * comment line, and each float4 declaration with its register. Other lines
 * are skipped. 0 unless the file gives the call and at least one register. */
static int readTuning(const char* folder, Tuning* tuning) {
    char* text = readFile(folder, "water_tuning.fxh", NULL);
    char* line;
    int haveInit = 0;
    if (text == NULL) return 0;
    tuning->count = 0;
    for (line = strtok(text, "\r\n"); line != NULL; line = strtok(NULL, "\r\n")) {
        char name[64];
        unsigned reg;
        float v[4];
        int unused;
        if (sscanf(line, " // Noiseinit(%d, %d, %d, %f, %f, %f);", &tuning->size, &unused, &tuning->octaves,
                   &tuning->falloff, &tuning->speed, &tuning->multiplier) == 6) {
            haveInit = 1;
        } else if (sscanf(line, " float4 %63s : register(c%u) = {%f, %f, %f, %f}", name, &reg, &v[0], &v[1], &v[2],
                          &v[3]) == 6 &&
                   tuning->count < 32) {
            tuning->reg[tuning->count] = reg;
            memcpy(tuning->value[tuning->count], v, sizeof v);
            ++tuning->count;
        }
    }
    free(text);
    return haveInit && tuning->count > 0;
}

/* The register the tuning gives `reg`, or NULL. */
static const float* tuned(const Tuning* tuning, UINT reg) {
    int i;
    for (i = 0; i < tuning->count; ++i)
        if (tuning->reg[i] == reg) return tuning->value[i];
    return NULL;
}

static int assemble(const char* folder, const char* name, ID3DBlob** code) {
    size_t length = 0;
    char* text = readFile(folder, name, &length);
    HMODULE compiler = LoadLibraryA("d3dcompiler_47.dll");
    D3DAssembleFn assembleText = compiler ? (D3DAssembleFn)(void*)GetProcAddress(compiler, "D3DAssemble") : NULL;
    ID3DBlob* messages = NULL;
    HRESULT result = E_FAIL;
    if (text != NULL && assembleText != NULL)
        result = assembleText(text, length, name, NULL, NULL, 0, code, &messages);
    if (FAILED(result))
        fprintf(stderr, "swell-example-host: %s: %s\n", name,
                messages ? (const char*)ID3D10Blob_GetBufferPointer(messages)
                         : text ? "D3DAssemble from d3dcompiler_47.dll is not there" : "cannot be read");
    if (messages != NULL) ID3D10Blob_Release(messages);
    free(text);
    return SUCCEEDED(result);
}

/* The default camera's yaw and distance: it stands over the origin. */
#define DEFAULT_YAW 1.38f
#define DEFAULT_DISTANCE 40.0f

/* Where the eye stands: `eye` gets (x, eyeHeight, z), the default camera's
 * focus less the distance along the yaw. */
static void eyePlace(const Options* o, float eye[3]) {
    eye[0] = DEFAULT_DISTANCE * cosf(DEFAULT_YAW) - o->distance * cosf(o->yaw);
    eye[1] = o->eyeHeight;
    eye[2] = DEFAULT_DISTANCE * sinf(DEFAULT_YAW) - o->distance * sinf(o->yaw);
}

/* The camera: a row-vector world x view x projection matrix (clip =
 * (x, y, z, 1) x M) for the eye facing the yaw about the up axis and looking
 * down at its focus, moved by half a pixel as Direct3D 9 places pixel
 * centres. */
static void camera(const Options* o, float farDistance, float m[4][4]) {
    const float yaw = o->yaw, pitch = -atan2f(o->eyeHeight, o->distance);
    float eye[3];
    const float forward[3] = {cosf(pitch) * cosf(yaw), sinf(pitch), cosf(pitch) * sinf(yaw)};
    const float right[3] = {sinf(yaw), 0.0f, -cosf(yaw)};
    const float up[3] = {forward[1] * right[2] - forward[2] * right[1], forward[2] * right[0] - forward[0] * right[2],
                         forward[0] * right[1] - forward[1] * right[0]};
    const float nearPlane = 0.05f, farPlane = 2.0f * farDistance;
    const float sy = 1.0f / tanf(o->fieldOfView / 2.0f);
    const float sx = sy * (float)o->height / (float)o->width;
    const float a = farPlane / (farPlane - nearPlane), c = -nearPlane * farPlane / (farPlane - nearPlane);
    int i;
    eyePlace(o, eye);
    for (i = 0; i < 3; ++i) {
        m[i][0] = right[i] * sx;
        m[i][1] = up[i] * sy;
        m[i][2] = forward[i] * a;
        m[i][3] = forward[i];
    }
    m[3][0] = -(right[0] * eye[0] + right[1] * eye[1] + right[2] * eye[2]) * sx;
    m[3][1] = -(up[0] * eye[0] + up[1] * eye[1] + up[2] * eye[2]) * sy;
    m[3][2] = -(forward[0] * eye[0] + forward[1] * eye[1] + forward[2] * eye[2]) * a + c;
    m[3][3] = -(forward[0] * eye[0] + forward[1] * eye[1] + forward[2] * eye[2]);
    for (i = 0; i < 4; ++i) {
        m[i][0] -= m[i][3] / (float)o->width;
        m[i][1] += m[i][3] / (float)o->height;
    }
}

/* The water mesh: a flat grid in the plane y = 0, reaching past the far
 * distance, as a triangle list. */
#define GRID 33
static float g_vertices[GRID * GRID][3];
static WORD g_indices[(GRID - 1) * (GRID - 1) * 6];

static void buildGrid(float halfSide) {
    int r, k, n = 0;
    for (r = 0; r < GRID; ++r)
        for (k = 0; k < GRID; ++k) {
            g_vertices[r * GRID + k][0] = -halfSide + 2.0f * halfSide * (float)k / (GRID - 1);
            g_vertices[r * GRID + k][1] = 0.0f;
            g_vertices[r * GRID + k][2] = -halfSide + 2.0f * halfSide * (float)r / (GRID - 1);
        }
    for (r = 0; r + 1 < GRID; ++r)
        for (k = 0; k + 1 < GRID; ++k) {
            const WORD at = (WORD)(r * GRID + k);
            const WORD corners[6] = {at, (WORD)(at + GRID), (WORD)(at + 1), (WORD)(at + 1), (WORD)(at + GRID),
                                     (WORD)(at + GRID + 1)};
            memcpy(&g_indices[n], corners, sizeof corners);
            n += 6;
        }
}

typedef struct {
    IDirect3DVertexShader9* vertex;
    IDirect3DPixelShader9* pixel;
    const Tuning* tuning;
    float viewProjection[4][4];
    float eye[4];
} Material;

/* One frame: the constants, the samplers and textures from the bitmaps, the
 * mesh; the textures are unbound afterwards, so that reset_noise frees them. */
static int drawFrame(const Material* m) {
    IDirect3DDevice9* d = g_device;
    const float time[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float columns[8][4];
    DWORD s;
    int i, k;
    /* The tuning's registers, in both shaders: each reads those it needs. */
    for (i = 0; i < m->tuning->count; ++i) {
        IDirect3DDevice9_SetVertexShaderConstantF(d, m->tuning->reg[i], m->tuning->value[i], 1);
        IDirect3DDevice9_SetPixelShaderConstantF(d, m->tuning->reg[i], m->tuning->value[i], 1);
    }
    /* Every frame: the eye (c0), the time (c7), the matrices' columns
     * (c10 to c13 world x view x projection, c14 to c17 world: the identity). */
    for (i = 0; i < 4; ++i)
        for (k = 0; k < 4; ++k) {
            columns[i][k] = m->viewProjection[k][i];
            columns[4 + i][k] = i == k ? 1.0f : 0.0f;
        }
    IDirect3DDevice9_SetPixelShaderConstantF(d, 0, m->eye, 1);
    IDirect3DDevice9_SetVertexShaderConstantF(d, 7, time, 1);
    IDirect3DDevice9_SetVertexShaderConstantF(d, 10, &columns[0][0], 8);

    for (s = 0; s < 2; ++s) {
        IDirect3DDevice9_SetSamplerState(d, s, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
        IDirect3DDevice9_SetSamplerState(d, s, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
        IDirect3DDevice9_SetSamplerState(d, s, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
        IDirect3DDevice9_SetSamplerState(d, s, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
        IDirect3DDevice9_SetSamplerState(d, s, D3DSAMP_MIPFILTER, D3DTEXF_LINEAR);
    }
    IDirect3DDevice9_SetTexture(d, 0, bitmapTexture(g_waterBitmap));
    IDirect3DDevice9_SetTexture(d, 1, bitmapTexture(g_detailBitmap));
    IDirect3DDevice9_SetRenderState(d, D3DRS_ZENABLE, D3DZB_FALSE);
    IDirect3DDevice9_SetRenderState(d, D3DRS_CULLMODE, D3DCULL_NONE);
    IDirect3DDevice9_SetVertexShader(d, m->vertex);
    IDirect3DDevice9_SetPixelShader(d, m->pixel);
    IDirect3DDevice9_SetFVF(d, D3DFVF_XYZ);

    IDirect3DDevice9_Clear(d, 0, NULL, D3DCLEAR_TARGET, D3DCOLOR_XRGB(0, 0, 0), 1.0f, 0);
    if (FAILED(IDirect3DDevice9_BeginScene(d))) return 0;
    IDirect3DDevice9_DrawIndexedPrimitiveUP(d, D3DPT_TRIANGLELIST, 0, GRID * GRID, (GRID - 1) * (GRID - 1) * 2,
                                            g_indices, D3DFMT_INDEX16, g_vertices, sizeof g_vertices[0]);
    IDirect3DDevice9_EndScene(d);
    IDirect3DDevice9_SetTexture(d, 0, NULL);
    IDirect3DDevice9_SetTexture(d, 1, NULL);
    return 1;
}

/* The back buffer as a bottom-up 24-bit BMP. */
static int saveFrame(const char* path, UINT width, UINT height) {
    IDirect3DSurface9 *target = NULL, *copy = NULL;
    D3DLOCKED_RECT locked;
    FILE* file = NULL;
    int ok = 0;
    if (SUCCEEDED(IDirect3DDevice9_GetBackBuffer(g_device, 0, 0, D3DBACKBUFFER_TYPE_MONO, &target)) &&
        SUCCEEDED(IDirect3DDevice9_CreateOffscreenPlainSurface(g_device, width, height, D3DFMT_X8R8G8B8,
                                                               D3DPOOL_SYSTEMMEM, &copy, NULL)) &&
        SUCCEEDED(IDirect3DDevice9_GetRenderTargetData(g_device, target, copy)) &&
        SUCCEEDED(IDirect3DSurface9_LockRect(copy, &locked, NULL, D3DLOCK_READONLY)) &&
        (file = fopen(path, "wb")) != NULL) {
        const UINT row = (width * 3 + 3) & ~3u;
        const DWORD size = 54 + row * height;
        unsigned char header[54] = {'B', 'M'};
        unsigned char* line = (unsigned char*)calloc(row, 1);
        UINT y, x;
        memcpy(header + 2, &size, 4);
        header[10] = 54;
        header[14] = 40;
        memcpy(header + 18, &width, 4);
        memcpy(header + 22, &height, 4);
        header[26] = 1;
        header[28] = 24;
        ok = line != NULL && fwrite(header, 1, sizeof header, file) == sizeof header;
        for (y = height; ok && y-- > 0;) {
            const unsigned char* source = (const unsigned char*)locked.pBits + (size_t)y * (size_t)locked.Pitch;
            for (x = 0; x < width; ++x) memcpy(line + 3 * x, source + 4 * x, 3); /* B, G, R of X8R8G8B8 */
            ok = fwrite(line, 1, row, file) == row;
        }
        free(line);
        ok = fclose(file) == 0 && ok;
        IDirect3DSurface9_UnlockRect(copy);
    }
    if (copy != NULL) IDirect3DSurface9_Release(copy);
    if (target != NULL) IDirect3DSurface9_Release(target);
    return ok;
}

static int parseOptions(int argc, char** argv, Options* o) {
    int i;
    for (i = 1; i < argc; ++i) {
        const char* value = i + 1 < argc ? argv[i + 1] : NULL;
        if (strcmp(argv[i], "--direct") == 0) {
            o->direct = 1;
            continue;
        }
        if (value == NULL) return 0;
        if (strcmp(argv[i], "--examples") == 0) o->examples = value;
        else if (strcmp(argv[i], "--out") == 0) o->out = value;
        else if (strcmp(argv[i], "--width") == 0) o->width = (UINT)atoi(value);
        else if (strcmp(argv[i], "--height") == 0) o->height = (UINT)atoi(value);
        else if (strcmp(argv[i], "--frames") == 0) o->frames = atoi(value);
        else if (strcmp(argv[i], "--eye-height") == 0) o->eyeHeight = (float)atof(value);
        else if (strcmp(argv[i], "--yaw") == 0) o->yaw = (float)atof(value);
        else if (strcmp(argv[i], "--distance") == 0) o->distance = (float)atof(value);
        else if (strcmp(argv[i], "--fov") == 0) o->fieldOfView = (float)atof(value);
        else return 0;
        ++i;
    }
    return o->width >= 16 && o->height >= 16 && o->frames >= 2 && o->distance > 0.0f;
}

int main(int argc, char** argv) {
    Options o = {0, "examples", "water.bmp", 320, 180, 4, 7.0f, DEFAULT_YAW, DEFAULT_DISTANCE, 1.0f};
    Tuning tuning;
    Plugin plugin;
    Material material = {0};
    IDirect3D9* d3d;
    D3DPRESENT_PARAMETERS present = {0};
    ID3DBlob *vertexCode = NULL, *pixelCode = NULL;
    const float* surface;
    HWND window;
    int frame;

    if (!parseOptions(argc, argv, &o)) {
        fprintf(stderr, "usage: swell-example-host [--direct] [--examples DIR] [--out FILE.bmp] [--width W] "
                        "[--height H] [--frames N] [--eye-height F] [--yaw F] [--distance F] [--fov F]\n");
        return 2;
    }
    if (!readTuning(o.examples, &tuning)) return fail("water_tuning.fxh gives no Noiseinit call or no register");
    if (loadPlugin(&plugin)) return 1;

    /* The device, as the game has it. */
    window = CreateWindowA("STATIC", "swell example host", WS_OVERLAPPEDWINDOW, 0, 0, (int)o.width, (int)o.height,
                           NULL, NULL, GetModuleHandleA(NULL), NULL);
    d3d = Direct3DCreate9(D3D_SDK_VERSION);
    if (window == NULL || d3d == NULL) return fail("no window or no Direct3D 9");
    present.Windowed = TRUE;
    present.SwapEffect = D3DSWAPEFFECT_DISCARD;
    present.BackBufferWidth = o.width;
    present.BackBufferHeight = o.height;
    present.BackBufferFormat = D3DFMT_X8R8G8B8;
    present.hDeviceWindow = window;
    present.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    if (FAILED(IDirect3D9_CreateDevice(d3d, D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window,
                                       D3DCREATE_SOFTWARE_VERTEXPROCESSING, &present, &g_device)))
        return fail("CreateDevice failed");

    /* The plug-in's device: through the engine block, or handed over. */
    if (o.direct) {
        plugin.useDevice(g_device);
    } else {
        const SwellResolver resolver = resolve;
        memcpy(g_engineBlock + SWELL_RESOLVER_OFFSET, &resolver, sizeof resolver);
        if (plugin.bind(g_engineBlock) != SWELL_BINDING_RESULT) return fail("A6_DLLAPI did not return 630");
        plugin.deviceInit();
    }
    plugin.init(tuning.size, 0, tuning.octaves, tuning.falloff, tuning.speed, tuning.multiplier);
    plugin.toNoise(g_waterBitmap);
    plugin.toNoiseUnder(g_detailBitmap);
    if (bitmapTexture(g_waterBitmap) == NULL || bitmapTexture(g_detailBitmap) == NULL)
        return fail("the bitmaps got no textures");

    /* The material: its shaders, its camera, its mesh out beyond the haze's
     * far distance. */
    surface = tuned(&tuning, 3);
    if (surface == NULL) return fail("water_tuning.fxh has no c3");
    if (!assemble(o.examples, "water_mesh_vs30.asm", &vertexCode) ||
        !assemble(o.examples, "water_mesh_ps30.asm", &pixelCode))
        return 1;
    if (FAILED(IDirect3DDevice9_CreateVertexShader(g_device, (const DWORD*)ID3D10Blob_GetBufferPointer(vertexCode),
                                                   &material.vertex)) ||
        FAILED(IDirect3DDevice9_CreatePixelShader(g_device, (const DWORD*)ID3D10Blob_GetBufferPointer(pixelCode),
                                                  &material.pixel)))
        return fail("the device refused a shader");
    material.tuning = &tuning;
    camera(&o, surface[3], material.viewProjection);
    eyePlace(&o, material.eye);
    buildGrid(1.2f * surface[3]);

    for (frame = 0; frame < o.frames; ++frame) {
        if (frame == o.frames / 2) {
            /* A device reset, as after a resize: the textures go first (Reset
             * fails while a default-pool texture lives), then come again and
             * are handed to the bitmaps again. */
            plugin.reset();
            if (FAILED(IDirect3DDevice9_Reset(g_device, &present))) return fail("the device's Reset failed");
            plugin.recreate();
            plugin.toNoise(g_waterBitmap);
            plugin.toNoiseUnder(g_detailBitmap);
            if (bitmapTexture(g_waterBitmap) == NULL) return fail("no texture after the reset");
        }
        plugin.update();
        if (!drawFrame(&material)) return fail("BeginScene failed");
        if (frame + 1 == o.frames && !saveFrame(o.out, o.width, o.height)) return fail("cannot save the frame");
        IDirect3DDevice9_Present(g_device, NULL, NULL, NULL, NULL);
    }

    /* Before the device and the DLL go: the textures first. */
    plugin.reset();
    IDirect3DVertexShader9_Release(material.vertex);
    IDirect3DPixelShader9_Release(material.pixel);
    ID3D10Blob_Release(vertexCode);
    ID3D10Blob_Release(pixelCode);
    IDirect3DDevice9_Release(g_device);
    IDirect3D9_Release(d3d);
    FreeLibrary(plugin.dll);
    DestroyWindow(window);
    printf("swell-example-host: %d frames through %s, a device reset, %s written\n", o.frames,
           o.direct ? "NoiseUseDevice" : "the engine block", o.out);
    return 0;
}
