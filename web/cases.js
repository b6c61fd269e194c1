// cases.js: the ready-made cases, the README's examples and the rules' among them, their picker,
// and loading one

import { fromBase64, sameBytes, utf8 } from './bytes.js';
import { DATA } from './data.js';
import { $, element } from './dom.js';
import { replaceFiles, snapshot } from './editors.js';
import { files, setFile } from './files.js';
import { marking } from './marks.js';
import { partOf } from './parts.js';
import { ofLanguage, onLanguage, text } from './text.js';

// The README's examples as ready-made cases, each named (group(), label()) in the page's language
const README_CASES = DATA.cases.map((c) => ({ group: () => text('cases.readme'), label: () => `${c.file}: ${ofLanguage(c.label)}`,
  file: c.file, bytes: fromBase64(c.bytes), mistake: DATA.mistakes.some((m) => m.name === c.mistake) ? c.mistake : null }));

// What loading a case that names a classic mistake does: choose(name) chooses it and gives the
// function that says so in words; set by the mistakes (chooseMistakesBy)
let choose = null;

// chooseMistakesBy: what loading a case that names a mistake does from now on
export function chooseMistakesBy(given) {
  choose = given;
}

// A ready-made case for each message the README can't show, and for bytes that are not UTF-8
const MORE_CASES = [
  { label: () => text('cases.missing', { file: 'f_str_in.txt' }), file: 'f_str_in.txt', missing: true },
  { label: () => text('cases.words', { file: 'f_array_in.txt', count: 101 }), file: 'f_array_in.txt',
    bytes: utf8.encode(Array.from({ length: 101 }, (_, i) => `w${i + 1}`).join(' ')) },
  { label: () => text('cases.high', { file: 'f_str_in.txt' }), file: 'f_str_in.txt',
    bytes: Uint8Array.from({ length: 128 }, (_, i) => 128 + i) },
  { label: () => text('cases.html', { file: 'f_array_in.txt' }), file: 'f_array_in.txt',
    bytes: utf8.encode('<b>bold</b> <img src=x onerror=alert(1)> <script>alert(2)<\/script>\n') },
].map((c) => ({ group: () => text('cases.more'), ...c }));

// makeCasePicker: fills the case list, grouped: the README's examples, the rules' cases (given,
// grouped by their own group) and the others; each group and case named (group(), label()) in
// the page's language, and again when it changes
export function makeCasePicker(rulesCases) {
  const cases = README_CASES.concat(rulesCases, MORE_CASES);
  const groups = new Map();
  const named = [];
  cases.forEach((c, i) => {
    if (!groups.has(c.group()))
      groups.set(c.group(), $('case').appendChild(element('optgroup')));
    const option = groups.get(c.group()).appendChild(element('option', { value: String(i) }));
    named.push(() => {
      option.parentNode.label = c.group();
      option.textContent = c.label();
    });
  });
  named.forEach((name) => name());
  onLanguage(() => named.forEach((name) => name()));
  $('load-case').addEventListener('click', () => loadCase(cases[Number($('case').value)], $('notice')));
}

// loadCase: the files as the case has them, the others their samples, said in place, and the
// focus on the first section whose file that changed (the case's own, when none changed)
export function loadCase(chosen, place) {
  const before = snapshot();
  const file = files.find((f) => f.name === chosen.file);
  const chose = chosen.mistake ? choose(chosen.mistake) : null;
  replaceFiles(place, () => {
    files.forEach((f) => setFile(f, f.sample));
    if (chosen.missing)
      file.missing = true;
    else
      setFile(file, chosen.bytes);
  }, () => `${text('cases.loaded', { label: chosen.label() })}${chose ? ` ${chose()}` : ''}`);
  if (chosen.whitespace && !marking()) {
    $('whitespace').checked = true;
    $('whitespace').dispatchEvent(new Event('change'));  // the whitespace view follows its switch
  }
  const first = files.find((f, i) => f.missing !== before[i].missing || !sameBytes(f.bytes, before[i].bytes));
  partOf(first || file).section.focus();
}
