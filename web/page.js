// page.js: what every room of the page's script shares: the data that build.js put into the
// page, the text codecs, and elements by id.  build.js joins the rooms, in the order it lists
// them, into one script in one scope.  Everything from a file or a link goes into the page as
// text (textContent, text nodes, attribute values), never as markup.

const DATA = JSON.parse(document.getElementById('data').textContent);
const utf8 = new TextEncoder();
const decoder = new TextDecoder('utf-8', { ignoreBOM: true });
const strict = new TextDecoder('utf-8', { ignoreBOM: true, fatal: true });
const $ = (id) => document.getElementById(id);
const PLURALS = new Intl.PluralRules('en');

// counted: a number with its noun, the noun agreeing with it: "1 byte", "3 bytes"
function counted(n, one, many = `${one}s`) {
  return `${n.toLocaleString('en')} ${PLURALS.select(n) === 'one' ? one : many}`;
}

// element: a new element with the given attributes and children (strings become text)
function element(tag, attributes, ...children) {
  const made = document.createElement(tag);
  for (const [name, value] of Object.entries(attributes || {}))
    made.setAttribute(name, value);
  for (const child of children)
    made.append(child);
  return made;
}
