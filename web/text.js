// text.js: the page's texts in the language it shows (the lang of its <html>), each a whole
// sentence from that language's catalogue (web/lang/LANG.json, put into the page by build.js)
// with its {name} placeholders filled in; a number is written the language's way, and an entry
// with plural forms ({"one": ..., "other": ...}) is chosen by the number in its {count}

import { DATA } from './data.js';

// text: the entry key of the shown language's catalogue, its placeholders filled from values
export function text(key, values = {}) {
  const language = document.documentElement.lang;
  let entry = DATA.texts[language][key];
  if (typeof entry === 'object')
    entry = entry[new Intl.PluralRules(language).select(values.count)] || entry.other;
  return entry.replace(/\{(\w+)\}/g, (_, name) =>
    typeof values[name] === 'number' ? values[name].toLocaleString(language) : values[name]);
}
