// busy.js: the mark that the page has a change still to read, keep or run: the attribute
// data-busy of the body, on while any reason for it is (which the page's tests and the
// benchmark wait on)

// The reasons on now, such as 'starting' (the page's first run not yet begun), 'typing' and
// 'running'
const reasons = new Set();

// busy: a reason on or off, and the mark as the reasons now say
export function busy(reason, on) {
  if (on)
    reasons.add(reason);
  else
    reasons.delete(reason);
  document.body.toggleAttribute('data-busy', reasons.size > 0);
}
