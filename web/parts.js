// parts.js: the page's sections, one for main and one for each reader in the order main calls
// them, each holding what belongs together: the reader's file, its part of the transcript with
// the meaning of its messages and its rules, and its source; and the links to them at the top

import { $, element } from './dom.js';
import { text } from './text.js';

// The sections, main's first, made by the page's start
export const parts = [];

// makePart: the section of main or of a reader (card: what build.js found of it in src/main.cpp),
// with its places for the file, the output and the source, and a link to it at the top
export function makePart(card) {
  const id = `part-${card.name}`;
  const output = element('pre', { class: 'output', role: 'region', tabindex: '0', 'aria-label': () => text('parts.output', { name: card.name }) });
  const unreached = element('p', { class: 'unreached' });
  const meanings = element('ul', { class: 'meanings', 'aria-label': () => text('parts.meanings', { name: card.name }) });
  const ending = element('p', { class: 'ending' });
  const rules = element('div', { class: 'rules' });
  const file = element('div', { class: 'file-place' });
  const source = element('div', { class: 'card' });
  const section = element('section', { id, class: card.file ? 'part' : 'part main-part', 'aria-label': card.name, tabindex: '-1' },
    element('h2', {}, card.name, element('small', {}, ' ', card.file ? () => text('parts.reads', { file: card.file }) : () => text('parts.writes'))),
    element('div', { class: 'part-body' }, file,
      element('div', { class: 'result' },
        element('h3', {}, () => text(card.file ? 'parts.printed' : 'parts.mainPrinted')), output, unreached, meanings, ending, rules)),
    source);
  $('parts').append(section);
  const link = element('a', { href: `#${id}` }, card.name);
  link.addEventListener('click', (event) => {
    // the address's part after "#" holds the files, so the link goes to the section by script
    event.preventDefault();
    section.focus();
  });
  $('toc').append(element('li', {}, link));
  const made = { name: card.name, card, section, file, output, unreached, meanings, ending, rules, source };
  parts.push(made);
  return made;
}

// partOf: the section of the reader that reads file
export function partOf(file) {
  return parts.find((part) => part.name === file.reader);
}
