/* D3DAssemble: the shader assembler of d3dcompiler_47.dll (and _46, _43),
 * which turns the vs_3_0 / ps_3_0 assembly of examples/ into the tokens that
 * IDirect3DDevice9::CreateVertexShader and CreatePixelShader take.
 *
 * mingw-w64's d3dcompiler.h does not declare it, and its import libraries do
 * not carry it; find it at run time:
 *
 *   HMODULE compiler = LoadLibraryA("d3dcompiler_47.dll");
 *   D3DAssembleFn assemble = (D3DAssembleFn)GetProcAddress(compiler, "D3DAssemble");
 *   ID3DBlob* code = NULL; ID3DBlob* messages = NULL;
 *   HRESULT hr = assemble(text, length, "water_mesh_vs30.asm", NULL, NULL, 0, &code, &messages);
 *
 * On success `code` holds the shader's DWORD tokens; on failure `messages`
 * (if not null) holds the assembler's text. Release both blobs. */
#ifndef SWELL_D3D_ASSEMBLE_H
#define SWELL_D3D_ASSEMBLE_H

#include <d3dcompiler.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef HRESULT(WINAPI* D3DAssembleFn)(const void* data, SIZE_T size, const char* fileName,
                                       const D3D_SHADER_MACRO* defines, ID3DInclude* include, UINT flags,
                                       ID3DBlob** shader, ID3DBlob** messages);

#ifdef __cplusplus
}
#endif

#endif /* SWELL_D3D_ASSEMBLE_H */
