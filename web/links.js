// links.js: links that carry the files: the part after "#", opening one, and copying it

// linkOf: the part after "#" of a link to the files on screen: each file that is not its
// sample, NAME=its bytes in base64url or NAME=- for a missing file, joined by "&"
function linkOf() {
  return files.filter((file) => file.missing || !sameBytes(file.bytes, file.sample))
    .map((file) => `${file.name}=${file.missing ? '-' : toBase64url(file.bytes)}`).join('&');
}

// openLink: the files a link's part after "#" names, the others their samples; says what in
// it could not be read
function openLink(fragment) {
  files.forEach((file) => setFile(file, file.sample));
  const problems = [];
  for (const part of fragment.split('&')) {
    if (part === '')
      continue;
    const eq = part.indexOf('=');
    const name = eq < 0 ? part : part.slice(0, eq);
    const value = eq < 0 ? '' : part.slice(eq + 1);
    const file = files.find((f) => f.name === name);
    const bytes = value === '-' ? null : fromBase64url(value);
    if (!file || eq < 0 || (value !== '-' && bytes === null)) {
      problems.push(part.length > 40 ? `${part.slice(0, 40)}…` : part);
      continue;
    }
    if (bytes === null)
      file.missing = true;
    else
      setFile(file, bytes);
  }
  editors.forEach(showFile);
  $('notice').textContent = problems.length > 0
    ? `The link holds what is not NAME=base64url or NAME=- for one of the five files: ${problems.join(', ')}` : '';
}

// copyLink: puts the link to the files on screen on the clipboard, or selects it for copying
function copyLink() {
  const field = $('link');
  field.select();
  const copied = () => { $('notice').textContent = 'The link is on the clipboard.'; };
  const select = () => { $('notice').textContent = 'Copy the selected link with the keyboard or the menu.'; };
  if (navigator.clipboard)
    navigator.clipboard.writeText(field.value).then(copied, select);
  else
    select();
}
