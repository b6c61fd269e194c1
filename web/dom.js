// dom.js: the page's elements: those of page.html by id, and new ones made with their
// attributes and children.  Everything from a file or a link goes into the page as text
// (textContent, text nodes, attribute values), never as markup.

// $: the element of page.html with this id
export const $ = (id) => document.getElementById(id);

// element: a new element with the given attributes and children (strings become text)
export function element(tag, attributes, ...children) {
  const made = document.createElement(tag);
  for (const [name, value] of Object.entries(attributes || {}))
    made.setAttribute(name, value);
  for (const child of children)
    made.append(child);
  return made;
}
