// painted.js: the page as build.js painted it, the samples' run in it, taken over by the page's
// script: what it carries from the painted page into what it makes again (the painted run, until
// its own replaces it, and what was typed into a painted editor)

import { bytesOfDoc, docOf } from './bytes.js';
import { $ } from './dom.js';
import { files, setFile } from './files.js';

// The parts of a section's result that the run fills, carried over in order
const CARRIED = ['.result > .output', '.result > .unreached', '.result > .meanings', '.result > .ending', '.result .rule-list .now'];

// takePainted: the painted page handed over to the script: the copies of the languages not shown
// dropped, the sections, the links to them and the cases taken out, to be made again, and each
// painted editor's text given to its file where the learner changed it; what is left to carry
export function takePainted() {
  const language = document.documentElement.lang;
  for (const copy of document.querySelectorAll('[data-painted-in]')) {
    if (copy.getAttribute('data-painted-in') === language)
      copy.removeAttribute('data-painted-in');
    else
      copy.remove();
  }
  const sections = [...$('parts').children];
  const typed = [];
  for (const host of $('parts').querySelectorAll('.editor')) {
    const content = host.shadowRoot && host.shadowRoot.querySelector('.cm-content');
    const file = content && files.find((f) => f.name === content.getAttribute('aria-label'));
    const text = content && [...content.children].map(lineText).join('\n');
    if (file && text !== docOf(file.bytes)) {
      typed.push({ file, at: text.length - sameEnd(text, docOf(file.bytes)), focused: document.activeElement === host });
      setFile(file, bytesOfDoc(text));
    }
  }
  [$('parts'), $('toc'), $('case')].forEach((made) => made.replaceChildren());
  return { sections, typed };
}

// lineText: the text of a line of a painted editor, a <br> that ends it no text of its own
function lineText(line) {
  return [...line.childNodes].map((node, i, all) =>
    (node.nodeName === 'BR' ? (i === all.length - 1 ? '' : '\n') : node.textContent)).join('');
}

// sameEnd: how many characters at the end of two texts are the same
function sameEnd(one, other) {
  let n = 0;
  while (n < one.length && n < other.length && one[one.length - 1 - n] === other[other.length - 1 - n])
    ++n;
  return n;
}

// carryPainted: what the painted sections show of the run moved into the sections made again
// (parts, in the same order), where it stands until the script's own run; the cursor of an
// editor typed into put where the typing ended, its focus kept (editors: the files' editors)
export function carryPainted(painted, parts, editors) {
  painted.sections.forEach((section, i) => {
    for (const selector of CARRIED) {
      const made = parts[i].section.querySelectorAll(selector);
      section.querySelectorAll(selector).forEach((from, k) => {
        made[k].replaceChildren(...from.childNodes);
        made[k].toggleAttribute('data-painted', from.hasAttribute('data-painted'));
      });
    }
  });
  for (const { file, at, focused } of painted.typed) {
    const { view } = editors.find((editor) => editor.file === file);
    view.dispatch({ selection: { anchor: at } });
    if (focused)
      view.focus();
  }
}

// unmarkPainted: the painted run is the script's own from now on, shown whatever the page opened
export function unmarkPainted() {
  document.querySelectorAll('[data-painted]').forEach((filled) => filled.removeAttribute('data-painted'));
}
