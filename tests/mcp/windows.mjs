// The suite against the Windows program under wine (VANTOREL_WINDOWS=1): the folders the program is handed and the
// paths it reports are Windows paths, this machine's root being drive Z:, and what only a POSIX system has (file
// modes, FIFOs, symbolic links) or only the stand-in desktop plays (a busy clipboard) is left out there.

export const WINDOWS = process.env.VANTOREL_WINDOWS === '1';

// The path `p` of this machine as the program names it.
export function programYolu(p) {
  return WINDOWS ? 'Z:' + p.replaceAll('/', '\\') : p;
}
