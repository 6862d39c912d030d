#pragma once
// Fills the effect hooks of dynhooks.h with the engine's effects: explosions,
// big fires, debris from the pools and particle systems from the particle
// pool. A program calls it once its effects are preloaded; until then the
// hooks stay empty and crashes show no effects.
void InstallEffectHooks();
// Empties the effect hooks again.
void RemoveEffectHooks();
