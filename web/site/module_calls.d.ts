// The types of module_calls.js for the scripts that use it, while that file is not checked
// itself: once it is, it takes these types in its own JSDoc and this file goes.

export const WINDOW_EXPORTS: readonly WindowExport[];

export class RequestError extends Error {
  constructor(message: string, parameter: string);
  parameter: string;
}

export class ModuleCalls {
  constructor(module: VokModule);
  module: VokModule;
  // vok_call: the reply to {call, ...fields}; throws RequestError for an error reply.
  request<C extends CallName>(call: C, ...fields: {} extends VokCalls[C]['request'] ? [fields?: VokCalls[C]['request']] : [fields: VokCalls[C]['request']]): VokCalls[C]['reply'];
  // An export of the window's with numbers and texts; returns its number (or undefined).
  number(name: WindowExport, ...args: (number | string)[]): number | undefined;
}
