// run.js: running the program: its WebAssembly compiled once, a fresh module for every run on
// the files as they are, and a new run after every change, once the files are kept

const compiled = new Map();

// program: the compiled WebAssembly of the program, or of the module of the classic mistakes
// (id mistakes-wasm), made once for every run
function program(id = 'wasm') {
  if (!compiled.has(id))
    compiled.set(id, WebAssembly.compile(fromBase64($(id).textContent.trim())));
  return compiled.get(id);
}

// runOnce: one run of the program (or of a classic mistake, in the mistakes' module), in a
// module of its own, on the files: what it wrote, byte by byte with the stream of each (1:
// standard error), its exit status, and, recording, its steps file
async function runOnce(snapshot, recording, mistake = null) {
  const wasm = await program(mistake ? 'mistakes-wasm' : 'wasm');
  const bytes = [];
  const streams = [];
  const internal = [];
  let status = null;
  const module = await (mistake ? createZelvanorMistakes : createZelvanor)({
    ...(recording ? { ZELVANOR_STEPS: STEPS_FILE } : {}),
    instantiateWasm(imports, receive) {
      WebAssembly.instantiate(wasm, imports).then((instance) => receive(instance));
      return {};
    },
    stdin: () => null,
    stdout: (byte) => { bytes.push(byte & 255); streams.push(0); },
    stderr: (byte) => { bytes.push(byte & 255); streams.push(1); },
    print: (text) => internal.push(text),
    printErr: (text) => internal.push(text),
    onExit: (code) => { status = code; },
    quit: (code, thrown) => {
      status = code;
      throw thrown;
    },
  });
  for (const file of snapshot)
    if (!file.missing)
      module.FS.writeFile(file.name, file.bytes);
  try {
    module.callMain(mistake ? mistake.arguments : []);
  } catch (e) {
    internal.push(String(e));
  }
  return { bytes: Uint8Array.from(bytes), streams, status, internal, steps: recording ? stepsOf(module) : null,
    files: snapshot };
}

let running = false;
let again = false;

// changed: after any change to the files: what spoke of them goes, the shown run too, and a new
// run
function changed() {
  forget('files');
  forgetRun();
  run();
}

// forgetRun: the shown run's steps and its exit status go, in that order, so that the steps are
// never offered without the exit status of their run
function forgetRun() {
  forgetSteps();
  if ($('status').textContent !== '')
    $('status').textContent = '';
  forgetMistakeRuns();
}

// run: runs the program on the files as they are, once they are kept for a reload, and shows
// the run unless the files changed while it ran (then it runs again); then runs it once more
// with its reads recorded, for the steps, which writing them would slow the transcript down;
// then the mistakes chosen in the sections, on the same files
async function run() {
  forgetSteps();
  if (running) {
    again = true;
    return;
  }
  running = true;
  busy();
  do {
    again = false;
    const now = snapshot();
    await keep(now);
    const result = await runOnce(now, false);
    if (!again)
      show(result);
    const recorded = again ? null : await runOnce(now, true);
    if (!again)
      showSteps(recorded);
    if (!again)
      await runMistakes(now, () => again);
  } while (again);
  running = false;
  busy();
}

// busy: whether the page has a change still to read, keep or run, a link to open or an address to
// write, as the attribute data-busy of the body (which the page's tests wait on)
function busy() {
  document.body.toggleAttribute('data-busy', running || pause !== null || placing !== null || linkOpening);
}
