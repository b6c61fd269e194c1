// run.js: running the program: its WebAssembly compiled once, a fresh module for every run on
// the files as they are, and a new run after every change, once the files are kept.  What a run
// feeds (the transcript, the steps, the mistakes) the page's start hands over by feedRuns.

import createZelvanor from 'zelvanor:program';
import createZelvanorMistakes from 'zelvanor:mistakes';
import { busy } from './busy.js';
import { fromBase64 } from './bytes.js';
import { $ } from './dom.js';
import { forget } from './notices.js';

// The steps file that a recording run writes in its module's file system (trace/steps.h)
const STEPS_FILE = '/steps.jsonl';

const compiled = new Map();

// What a run feeds, set by feedRuns
let feeds = null;

// feedRuns: what the runs take and feed from now on: snapshot() the files on screen,
// keep(snapshot) them for a reload, show(result) a run's transcript, showSteps(result) its
// recorded run's steps, runMore(snapshot, stale) what runs after both, forgetSteps() and
// forgetMore() what a change makes stale
export function feedRuns(given) {
  feeds = given;
}

// program: the compiled WebAssembly of the program, or of the module of the classic mistakes
// (id mistakes-wasm), made once for every run
export function program(id = 'wasm') {
  if (!compiled.has(id))
    compiled.set(id, WebAssembly.compile(fromBase64($(id).textContent.trim())));
  return compiled.get(id);
}

// runOnce: one run of the program (or of a classic mistake, in the mistakes' module), in a
// module of its own, on the files: what it wrote, byte by byte with the stream of each (1:
// standard error), its exit status, and, recording, its steps file
export async function runOnce(snapshot, recording, mistake = null) {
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

// stepsOf: the steps file a run left in module's file system, as bytes; null when none
function stepsOf(module) {
  try {
    return module.FS.readFile(STEPS_FILE);
  } catch (e) {
    return null;
  }
}

let running = false;
let again = false;

// changed: after any change to the files: what spoke of them goes, the shown run too, and a new
// run
export function changed() {
  forget('files');
  forgetRun();
  run();
}

// forgetRun: the shown run's steps and its exit status go, in that order, so that the steps are
// never offered without the exit status of their run
export function forgetRun() {
  feeds.forgetSteps();
  if ($('status').textContent !== '')
    $('status').textContent = '';
  feeds.forgetMore();
}

// run: runs the program on the files as they are, once they are kept for a reload, and shows
// the run unless the files changed while it ran (then it runs again); then runs it once more
// with its reads recorded, for the steps, which writing them would slow the transcript down;
// then what runs after it (the mistakes chosen in the sections), on the same files
export async function run() {
  feeds.forgetSteps();
  if (running) {
    again = true;
    return;
  }
  running = true;
  busy('running', true);
  do {
    again = false;
    const now = feeds.snapshot();
    await feeds.keep(now);
    const result = await runOnce(now, false);
    if (!again)
      feeds.show(result);
    const recorded = again ? null : await runOnce(now, true);
    if (!again)
      feeds.showSteps(recorded);
    if (!again)
      await feeds.runMore(now, () => again);
  } while (again);
  running = false;
  busy('running', false);
}
