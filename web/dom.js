// dom.js: the page's elements: those of page.html by id, and new ones made with their
// attributes and children.  Everything from a file or a link goes into the page as text
// (textContent, text nodes, attribute values), never as markup.

import { onLanguage } from './text.js';

// $: the element of page.html with this id
export const $ = (id) => document.getElementById(id);

// element: a new element with the given attributes and children (strings become text).  An
// attribute or a child that is a function is the text it gives in the page's language, given
// again whenever the language changes: for the texts of what is made once, never of what each
// run makes anew.
export function element(tag, attributes, ...children) {
  const made = document.createElement(tag);
  for (const [name, value] of Object.entries(attributes || {}))
    if (typeof value === 'function')
      follow(() => made.setAttribute(name, value()));
    else
      made.setAttribute(name, value);
  for (const child of children) {
    if (typeof child === 'function') {
      const node = made.appendChild(document.createTextNode(''));
      follow(() => {
        node.data = child();
      });
    } else {
      made.append(child);
    }
  }
  return made;
}

// follow: put done now, and again whenever the language changes
function follow(put) {
  put();
  onLanguage(put);
}

// The address of the latest download's bytes, kept until the next download: the browser reads
// them once the download starts, which on a busy machine may be long after the click
let downloaded = null;

// download: bytes saved by the browser as a file of this name and type
export function download(bytes, name, type) {
  if (downloaded)
    URL.revokeObjectURL(downloaded);
  downloaded = URL.createObjectURL(new Blob([bytes], { type }));
  element('a', { href: downloaded, download: name }).click();
}
