// The water drawn with WebGL2 from the two textures' texels: the shaders of
// water.vert.glsl / water.frag.glsl (examples/water.hlsl in GLSL), one
// full-picture quad, and the 16-bit texels uploaded as R16UI, every level.

const kSide = 128;
const kLevels = 8;
const kUniforms = ['eyePosition', 'sunDirection', 'waterColour', 'tiling', 'skyHorizon', 'skyZenith'];
const kConstants = kUniforms.length;  // c0 to c5, one register each

function compile(gl, type, source) {
  const shader = gl.createShader(type);
  gl.shaderSource(shader, source);
  gl.compileShader(shader);
  if (!gl.getShaderParameter(shader, gl.COMPILE_STATUS))
    throw new Error('shader: ' + gl.getShaderInfoLog(shader));
  return shader;
}

export class WaterRenderer {
  // Null (with `reason`) when the canvas has no WebGL2.
  static create(canvas, vertexSource, fragmentSource) {
    const gl = canvas.getContext('webgl2', { antialias: false, preserveDrawingBuffer: true, alpha: false });
    if (!gl) return { renderer: null, reason: 'this browser gives the page no WebGL2 context' };
    return { renderer: new WaterRenderer(gl, vertexSource, fragmentSource), reason: '' };
  }

  constructor(gl, vertexSource, fragmentSource) {
    this.gl = gl;
    const program = gl.createProgram();
    gl.attachShader(program, compile(gl, gl.VERTEX_SHADER, vertexSource));
    gl.attachShader(program, compile(gl, gl.FRAGMENT_SHADER, fragmentSource));
    gl.linkProgram(program);
    if (!gl.getProgramParameter(program, gl.LINK_STATUS)) throw new Error('program: ' + gl.getProgramInfoLog(program));
    this.program = program;
    this.uniforms = kUniforms.map((name) => gl.getUniformLocation(program, name));
    this.positionAt = gl.getAttribLocation(program, 'position');
    this.rayAt = gl.getAttribLocation(program, 'cornerRay');
    // A strip of the four corners: top left, top right, bottom left, bottom right.
    this.positions = gl.createBuffer();
    gl.bindBuffer(gl.ARRAY_BUFFER, this.positions);
    gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-1, 1, 1, 1, -1, -1, 1, -1]), gl.STATIC_DRAW);
    this.rays = gl.createBuffer();
    this.textures = [0, 1].map(() => {
      const texture = gl.createTexture();
      gl.bindTexture(gl.TEXTURE_2D, texture);
      gl.texStorage2D(gl.TEXTURE_2D, kLevels, gl.R16UI, kSide, kSide);
      // Integer textures are read with texelFetch only; the shader filters.
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.NEAREST_MIPMAP_NEAREST);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.NEAREST);
      return texture;
    });
    gl.useProgram(program);
    gl.uniform1i(gl.getUniformLocation(program, 'coarseHeights'), 0);
    gl.uniform1i(gl.getUniformLocation(program, 'fineHeights'), 1);
  }

  // levels(texture, level) gives that level's texels as a Uint16Array.
  upload(levels) {
    const gl = this.gl;
    gl.pixelStorei(gl.UNPACK_ALIGNMENT, 1);
    for (let t = 0; t < 2; ++t) {
      gl.bindTexture(gl.TEXTURE_2D, this.textures[t]);
      for (let level = 0; level < kLevels; ++level) {
        const side = kSide >> level;
        gl.texSubImage2D(gl.TEXTURE_2D, level, 0, 0, side, side, gl.RED_INTEGER, gl.UNSIGNED_SHORT, levels(t, level));
      }
    }
  }

  // Draws the picture at the canvas's size: `look` holds the constants c0
  // to c5 (one register of four floats per uniform) and the four corner rays
  // (three floats each) for that size.
  draw(look) {
    const gl = this.gl;
    const width = gl.canvas.width, height = gl.canvas.height;
    gl.viewport(0, 0, width, height);
    gl.useProgram(this.program);
    for (let r = 0; r < kConstants; ++r) gl.uniform4fv(this.uniforms[r], look.subarray(r * 4, r * 4 + 4));
    gl.bindBuffer(gl.ARRAY_BUFFER, this.positions);
    gl.enableVertexAttribArray(this.positionAt);
    gl.vertexAttribPointer(this.positionAt, 2, gl.FLOAT, false, 0, 0);
    gl.bindBuffer(gl.ARRAY_BUFFER, this.rays);
    gl.bufferData(gl.ARRAY_BUFFER, look.slice(kConstants * 4, kConstants * 4 + 4 * 3), gl.DYNAMIC_DRAW);
    gl.enableVertexAttribArray(this.rayAt);
    gl.vertexAttribPointer(this.rayAt, 3, gl.FLOAT, false, 0, 0);
    for (let t = 0; t < 2; ++t) {
      gl.activeTexture(gl.TEXTURE0 + t);
      gl.bindTexture(gl.TEXTURE_2D, this.textures[t]);
    }
    gl.drawArrays(gl.TRIANGLE_STRIP, 0, 4);
  }
}
