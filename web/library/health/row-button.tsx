// The small button of a health list row. A list holds hundreds of them, so its classes are worked
// out once for the module rather than merged again for every row.
import type { ButtonHTMLAttributes } from "react";

import { buttonVariants } from "../../ui/button";
import { cn } from "../../ui/cn";

const rowButtonClasses = {
  outline: cn(buttonVariants({ variant: "outline", size: "sm" })),
  ghost: cn(buttonVariants({ variant: "ghost", size: "sm" })),
};

export function RowButton({ look, ...props }: ButtonHTMLAttributes<HTMLButtonElement> & { look: keyof typeof rowButtonClasses }) {
  return <button type="button" data-zuno="button" className={rowButtonClasses[look]} {...props} />;
}
