// data.js: what build.js put into the page about the program: its files and their samples, the
// cards of src/main.cpp, the banner and the closing text, the README's cases, messages and
// words, and the classic mistakes (see build.js)

export const DATA = JSON.parse(document.getElementById('data').textContent);
