// The page's questions and its game-over panel: a confirmation before a
// game in progress is thrown away, and the result in words once a game has
// ended. Presentation only: the result and its reason come from the rules
// query, the flag or a resignation.

const $ = (id) => document.getElementById(id);

// Asks a yes-or-no question in the page's own dialog; resolves to true only
// for Yes (No, Escape or a click outside the box decline).
export function confirmAction(question, yes) {
  const dialog = $('confirm');
  $('confirm-text').textContent = question;
  $('confirm-yes').textContent = yes;
  dialog.returnValue = '';
  return new Promise((resolve) => {
    const answered = () => {
      dialog.removeEventListener('close', answered);
      dialog.removeEventListener('click', outside);
      resolve(dialog.returnValue === 'yes');
    };
    const outside = (event) => { if (event.target === dialog) dialog.close('no'); };
    dialog.addEventListener('close', answered);
    dialog.addEventListener('click', outside);
    dialog.showModal();
  });
}

const REASONS = {
  'checkmate': 'Checkmate',
  'stalemate': 'Stalemate',
  'fifty-move rule': 'Fifty moves without a capture or a pawn move',
  'threefold repetition': 'The same position three times',
  'insufficient material': 'Neither side can mate',
};

const NAMES = {white: 'White', black: 'Black'};

// The headline and the line below it for an outcome {result, reason}.
// human: the player's colour; engine: the engine's name as shown.
export function describeOutcome(end, human, engine) {
  const winner = end.result === '1-0' ? 'white' : end.result === '0-1' ? 'black' : null;
  const loser = winner && (winner === 'white' ? 'black' : 'white');
  const title = winner === null ? 'Draw' : winner === human ? 'You win' : `${engine} wins`;
  // "time, White cannot mate": the flag fell against a side that could not be mated.
  const flagDraw = /^time, (White|Black) cannot mate$/.exec(end.reason);
  const why = flagDraw ? `${flagDraw[1] === 'White' ? 'Black' : 'White'}'s time ran out, but ${flagDraw[1]} cannot mate`
    : end.reason === 'time' ? `${NAMES[loser]}'s time ran out`
      : end.reason === 'resignation' ? `${loser === human ? 'You' : engine} resigned`
        : REASONS[end.reason] || end.reason;
  return {title, reason: `${why} · ${end.result === '1/2-1/2' ? '½-½' : end.result}`};
}

// Shows the panel over the board for an ended game, or hides it (end null).
export function showGameOver(end, human, engine) {
  const panel = $('game-over');
  if (!end) {
    panel.hidden = true;
    return;
  }
  const {title, reason} = describeOutcome(end, human, engine);
  $('game-over-title').textContent = title;
  $('game-over-reason').textContent = reason;
  panel.dataset.result = end.result;
  panel.hidden = false;
  // Keyboard players land on Rematch, unless they are typing elsewhere.
  if (!/^(INPUT|SELECT|TEXTAREA)$/.test(document.activeElement?.tagName)) $('rematch').focus({preventScroll: true});
}
