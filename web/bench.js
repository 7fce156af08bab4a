// The cost of libswell's update in a WebAssembly module, measured as
// bench/library_timing.cpp measures it natively: a generator of 4, 8, 16 or
// 32 octaves (falloff 0.5, speed 1, ratio 1.3), 8 updates to pass the
// smoothed step's start, then 7 repetitions, interleaved over the octave
// counts, of a batch of 200 updates 16 ms apart; the figure is the median
// batch's microseconds per update. (Batches, because a browser's clock may
// tick in 0.1 ms.) Runs in node (require) and in a page (window.swellBench);
// `module` is the object emscripten's factory gives.
(function (root) {
  const kOctaveCounts = [4, 8, 16, 32];
  const kWarmUp = 8;
  const kRepetitions = 7;
  const kBatch = 200;
  const kFrameMs = 16;

  function measure(module, now) {
    const runs = kOctaveCounts.map((octaves) => ({
      octaves, clock: 0, times: [], handle: module._swell_create(128, octaves, 0.5, 1.0, 1.3, 0),
    }));
    for (const run of runs) {
      if (!run.handle) throw new Error('no memory for a generator');
      for (let i = 0; i < kWarmUp; ++i) module._swell_update(run.handle, (run.clock += kFrameMs));
    }
    for (let rep = 0; rep < kRepetitions; ++rep)
      for (const run of runs) {
        const start = now();
        for (let i = 0; i < kBatch; ++i) module._swell_update(run.handle, (run.clock += kFrameMs));
        run.times.push(((now() - start) * 1000) / kBatch);
      }
    return runs.map((run) => {
      module._swell_destroy(run.handle);
      const sorted = run.times.slice().sort((a, b) => a - b);
      return { octaves: run.octaves, us: sorted[sorted.length >> 1] };
    });
  }

  const api = { measure };
  if (typeof module === 'object' && module.exports) module.exports = api;
  else root.swellBench = api;
})(typeof self !== 'undefined' ? self : this);
