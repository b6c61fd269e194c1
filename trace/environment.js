// environment.js: hands ZELVANOR_STEPS to zelvanor-steps built with emscripten (--pre-js),
// whose getenv sees only the module's own environment, not node's.  It comes from the
// module's option of that name (the page: createZelvanor({ ZELVANOR_STEPS: "steps.jsonl" }))
// or else from node's environment (steps.js, run by node like the program).  preRun is
// early enough: the C library takes its environment when the module starts, after it.
Module["preRun"] = [].concat(Module["preRun"] || [], function () {
  var name = Module["ZELVANOR_STEPS"];
  if (name === undefined && typeof process === "object" && process.env)
    name = process.env["ZELVANOR_STEPS"];
  if (name !== undefined)
    ENV["ZELVANOR_STEPS"] = name;
});
