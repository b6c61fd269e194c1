// words.js: lists and counts said in words, the shown language's way

import { text } from './text.js';

// counted: a number with its noun as the catalogue's entry key says it, agreeing with the
// number: "1 byte", "3 bytes"
export function counted(n, key) {
  return text(key, { count: n });
}

// names: a list of names in words, joined as the shown language joins them: "a", "a and b",
// "a, b and c"
export function names(list) {
  return new Intl.ListFormat(text('words.listLocale'), { type: 'conjunction' }).format(list);
}
