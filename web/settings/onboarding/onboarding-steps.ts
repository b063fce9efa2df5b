// The first-run wizard's steps, in order.
export const onboardingSteps = ["welcome", "folders", "appearance", "done"] as const;

export type OnboardingStep = (typeof onboardingSteps)[number];

export const onboardingPrefix = "components.library_onboarding";
