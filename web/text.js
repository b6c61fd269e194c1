// text.js: the page's texts in the language it shows (the lang of its <html>), each a whole
// sentence from that language's catalogue (web/lang/LANG.json, put into the page by build.js)
// with its {name} placeholders filled in; a number is written the language's way, and an entry
// with plural forms ({"one": ..., "other": ...}) is chosen by the number in its {count}.  When
// the language changes (speak), what was said in the one before is said again in the new one.

import { DATA } from './data.js';

// The plural rules and the way of writing numbers of each language, made the first time it is
// used: a step view says thousands of sentences, and making them anew for each costs
const formats = new Map();

// text: the entry key of the shown language's catalogue, its placeholders filled from values
export function text(key, values = {}) {
  const language = document.documentElement.lang;
  if (!formats.has(language))
    formats.set(language, { plural: new Intl.PluralRules(language), number: new Intl.NumberFormat(language) });
  const { plural, number } = formats.get(language);
  let entry = DATA.texts[language][key];
  if (typeof entry === 'object')
    entry = entry[plural.select(values.count)] || entry.other;
  return entry.replace(/\{(\w+)\}/g, (_, name) => (typeof values[name] === 'number' ? number.format(values[name]) : values[name]));
}

// phrase: the entry key as strings and nodes, for element(): a value that is a Node stands in
// the sentence as that node, any other as text(key, values) would write it
export function phrase(key, values = {}) {
  return pieces(key, values, (value) => value instanceof Node);
}

// pieces: the entry key as strings and the values for which standsAlone is true, each in its
// place in the sentence; any other value as text(key, values) would write it
export function pieces(key, values, standsAlone) {
  const marked = { ...values };
  for (const [name, value] of Object.entries(values))
    if (standsAlone(value))
      marked[name] = `\u0000${name}\u0000`;
  return text(key, marked).split('\u0000').map((piece, i) => (i % 2 === 1 ? values[piece] : piece)).filter((piece) => piece !== '');
}

// ofLanguage: of texts by language ({ en: ..., hu: ... }, as build.js writes the READMEs' and
// the mistakes' texts), the one in the language the page shows
export function ofLanguage(texts) {
  return texts[document.documentElement.lang];
}

// What is said again when the language changes: the texts made once (said, and element's that
// are functions) and what the modules show again from their own state, each a function
const redraws = [];

// said: a span of the entry key, its values that are nodes standing in it (as phrase has them),
// that follows the language: for a text made once.  values may be a function that gives them,
// for values that are themselves in the page's language.
export function said(key, values = {}) {
  const span = document.createElement('span');
  const put = () => span.replaceChildren(...phrase(key, typeof values === 'function' ? values() : values));
  put();
  redraws.push(put);
  return span;
}

// onLanguage: redraw is called when the language changes, to show again what it made in the
// language before
export function onLanguage(redraw) {
  redraws.push(redraw);
}

// speak: the page in language from now on, everything on screen said again in it
export function speak(language) {
  document.documentElement.lang = language;
  document.title = text('page.title');
  redraws.forEach((redraw) => redraw());
}
