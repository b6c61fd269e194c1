// cards.js: the source cards, one in each section: main's, and each reader's as src/main.cpp
// has it, with what to copy with it and a button that copies all of that as one block; and
// main's notes on its closing text

import { DATA } from './data.js';
import { element } from './dom.js';
import { ofLanguage, said } from './text.js';
import { names } from './words.js';

// makeCard: the source of main or of a reader, in its section
export function makeCard(part) {
  const card = part.card;
  const [own, ...needs] = card.parts;
  const code = (text) => element('pre', { class: 'source', lang: 'en' }, element('code', {}, text));
  const heading = element('h3', {}, card.file ? 'Its source' : 'Its source, main',
    element('small', {}, ` src/main.cpp line ${own.line}`));
  if (!card.file) {
    part.source.append(heading, element('details', {}, element('summary', {}, 'main, the driver'), code(own.text)));
    return;
  }
  const copy = copyOf(card);
  const button = element('button', { type: 'button' }, 'Copy what you need');
  const said = element('span', { role: 'status', class: 'copied' });
  const all = element('details', {}, element('summary', {}, `What “Copy what you need” copies (${copy.split('\n').length - 1} lines)`),
    code(copy));
  part.source.append(heading,
    element('p', {}, `To use ${card.name} in a program of your own, copy it with what it needs, above it: `,
      `the #include lines, then ${names(needs.map((p) => p.name))}, in this order, then ${card.name} itself. `,
      'The button copies all of it as one block that compiles as it stands. ', button, ' ', said),
    code(own.text), all);
  button.addEventListener('click', () => copyBlock(copy, all, said));
}

// copyOf: what a reader needs and the reader, as one block: its #include lines, then each
// definition its comment names, with its comment, in that order, then the reader
function copyOf(card) {
  const [own, ...needs] = card.parts;
  return card.headers.map((header) => `#include ${header}\n`).join('') +
    needs.map((p) => `\n${p.text}\n`).join('') + `\n${own.text}\n`;
}

// copyBlock: puts text on the clipboard, or, where the page may not, shows it selected for
// copying by hand
function copyBlock(text, shownIn, said) {
  const lines = text.split('\n').length - 1;
  const select = () => {
    shownIn.open = true;
    getSelection().selectAllChildren(shownIn.querySelector('code'));
    said.textContent = 'Copy the selected text with the keyboard or the menu.';
  };
  if (!navigator.clipboard) {
    select();
    return;
  }
  navigator.clipboard.writeText(text).then(() => { said.textContent = `Copied: ${lines} lines, ready to paste.`; }, select);
}

// makeClosingNotes: what main's section says of the closing text: the meaning of its words,
// and what happens where it waits for Enter
export function makeClosingNotes(part) {
  const words = DATA.glossary.filter((g) => DATA.closing.includes(g.word));
  part.rules.append(...words.map((g) => element('p', {}, said('cards.means', () => ({ word: element('code', { lang: 'hu' }, g.word),
    meaning: ofLanguage(g.meaning) })))),
    element('p', {}, said('cards.closingWaits', { closing: element('span', { lang: 'hu' }, DATA.closing.trim()) })));
}
