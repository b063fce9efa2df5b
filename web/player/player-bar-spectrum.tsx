// The small spectrum of the player bar. Its switch lives in the visualisers' model store, which
// comes with the visualisers and starts off; until then there is nothing to show.
export function PlayerBarSpectrum() {
  return null;
}
