// The checker of a user stylesheet as the user types: its size in UTF-8 bytes against the limit,
// and one pass that finds braces that do not pair, comments and quotes never closed, @import
// (which the page does not load) and web addresses in url() (which the policy blocks). It never
// stops a save; it only tells.

export const userCssByteLimit = 524_288;

export type UserCssIssueKind = "unmatched-close" | "unclosed-block" | "unclosed-comment" | "unclosed-string" | "remote-url" | "import";

export interface UserCssIssue {
  kind: UserCssIssueKind;
  line: number;
}

export interface UserCssCheck {
  bytes: number;
  tooLarge: boolean;
  /** At most one of each kind per line, by line. */
  issues: UserCssIssue[];
}

/** The text's length in UTF-8 (a lone surrogate counts as the replacement character). */
export function utf8Length(text: string): number {
  let bytes = 0;
  for (let i = 0; i < text.length; i++) {
    const unit = text.charCodeAt(i);
    if (unit < 0x80) bytes += 1;
    else if (unit < 0x800) bytes += 2;
    else if (unit >= 0xd800 && unit <= 0xdbff && i + 1 < text.length && (text.charCodeAt(i + 1) & 0xfc00) === 0xdc00) {
      bytes += 4;
      i++;
    } else bytes += 3;
  }
  return bytes;
}

const remoteUrl = /url\(\s*["']?\s*(?:https?:)?\/\//iy;
const bareUrl = /url\(\s*(?=[^"'\s])/iy;
const importWord = /@import(?![\w-])/iy;

const isLineBreak = (c: string) => c === "\n" || c === "\r" || c === "\f";

export function checkUserCss(text: string): UserCssCheck {
  const issues: UserCssIssue[] = [];
  const seen = new Set<string>();
  const report = (kind: UserCssIssueKind, line: number) => {
    const key = `${line}:${kind}`;
    if (seen.has(key)) return;
    seen.add(key);
    issues.push({ kind, line });
  };
  const open: number[] = [];
  let line = 1;
  let i = 0;
  const n = text.length;
  // Moves past one character, counting a line break (CR LF counts once).
  const step = () => {
    const c = text[i]!;
    if (c === "\n" || c === "\f" || (c === "\r" && text[i + 1] !== "\n")) line++;
    i++;
  };
  const at = (pattern: RegExp) => {
    pattern.lastIndex = i;
    return pattern.test(text);
  };

  while (i < n) {
    const c = text[i]!;
    if (c === "/" && text[i + 1] === "*") {
      const start = line;
      const end = text.indexOf("*/", i + 2);
      const stop = end === -1 ? n : end + 2;
      if (end === -1) report("unclosed-comment", start);
      while (i < stop) step();
    } else if (c === '"' || c === "'") {
      const start = line;
      i++;
      for (;;) {
        if (i >= n || isLineBreak(text[i]!)) {
          report("unclosed-string", start);
          break;
        }
        const s = text[i]!;
        if (s === "\\") {
          i++;
          if (i < n) step();
        } else if (s === c) {
          i++;
          break;
        } else i++;
      }
    } else if (c === "{") {
      open.push(line);
      i++;
    } else if (c === "}") {
      if (open.length > 0) open.pop();
      else report("unmatched-close", line);
      i++;
    } else if (c === "@" && at(importWord)) {
      report("import", line);
      i += 7;
    } else if ((c === "u" || c === "U") && at(remoteUrl)) {
      report("remote-url", line);
      i += 4;
    } else if ((c === "u" || c === "U") && at(bareUrl)) {
      // An unquoted address is no string: its quotes and braces do not count, up to the `)`.
      i = bareUrl.lastIndex;
      while (i < n && text[i] !== ")") step();
    } else step();
  }
  for (const start of open) report("unclosed-block", start);
  issues.sort((a, b) => a.line - b.line);
  const bytes = utf8Length(text);
  return { bytes, tooLarge: bytes > userCssByteLimit, issues };
}
