// head.js: the script of page.html's head, which settles the page's language before its body is
// parsed, so that the page is drawn in it from the first paint

import { settle } from './language.js';

settle();
