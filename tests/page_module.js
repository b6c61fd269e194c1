// page_module.js: runs a page module under node the way the page runs it, as a program that the
// tests run like the others: the five files of the current folder in the module's memory, the
// module's standard input at its end, its standard output and standard error written out in
// the order it wrote them, its exit status as this process's, and with ZELVANOR_STEPS set, its
// steps file copied to where ZELVANOR_STEPS names.
//
//   require("page_module.js")(MODULE, FACTORY, ARGUMENTS)
//
// MODULE is the module's script, FACTORY the function it defines, ARGUMENTS what callMain takes.

"use strict";

const fs = require("fs");
const path = require("path");

const FILES = ["f_str_in.txt", "f_arrayN_in.txt", "f_array_in.txt", "f_arraysNM_in.txt", "f_arrays_in.txt"];
const STEPS = "/steps.jsonl";

module.exports = async function run(script, factory, args) {
  if (!fs.readFileSync(script, "latin1").includes(`var ${factory} = `))
    throw new Error(`${script} does not define ${factory}`);
  const create = require(script);
  const wasm = new WebAssembly.Module(fs.readFileSync(script.replace(/\.js$/, ".wasm")));
  const bytes = [];
  const streams = [];
  let status = null;
  const steps = process.env.ZELVANOR_STEPS;
  const options = {
    instantiateWasm(imports, receive) {
      WebAssembly.instantiate(wasm, imports).then((instance) => receive(instance));
      return {};
    },
    stdin: () => null,
    stdout: (byte) => { bytes.push(byte & 255); streams.push(1); },
    stderr: (byte) => { bytes.push(byte & 255); streams.push(2); },
    print: () => {},
    printErr: () => {},
    quit: (code, thrown) => {
      status = code;
      throw thrown;
    },
  };
  if (steps)
    options.ZELVANOR_STEPS = STEPS;
  const m = await create(options);
  for (const name of FILES)
    if (fs.statSync(name, { throwIfNoEntry: false })?.isFile())
      m.FS.writeFile(name, fs.readFileSync(name));
  try {
    const returned = m.callMain(args);
    if (status === null)
      status = returned;
  } catch (thrown) {
    if (status === null)
      throw thrown;
  }
  for (let from = 0; from < bytes.length;) {
    let to = from;
    while (to < bytes.length && streams[to] === streams[from])
      ++to;
    fs.writeSync(streams[from], Buffer.from(bytes.slice(from, to)));
    from = to;
  }
  if (steps && m.FS.analyzePath(STEPS).exists)
    fs.writeFileSync(path.resolve(steps), m.FS.readFile(STEPS));
  process.exitCode = status;
};
